#pragma once
// The shortest whole game a script can play: START in the menu, player 1 turns the power down
// to 0 and fires, the missile falls back onto its own player, player 2 is left and the results
// screen shows.

#include <string>

namespace quadrake::bench {

std::string ShortestGameScript();

}  // namespace quadrake::bench
