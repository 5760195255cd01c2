#pragma once

#include "state/game.h"

namespace quadrake {

// Extras mode's part of start-up, after the classic defaults: the computer players' own random
// numbers seeded from the game's seed, the kept settings, and over them the player types asked
// for on the command line. Reads extras.kept and extras.startingTypes; writes the settings, the
// match length and the computers' random numbers and memories.
void StartExtras(Game& game, double seed);

}  // namespace quadrake
