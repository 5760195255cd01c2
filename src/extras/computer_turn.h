#pragma once

#include "state/game.h"

namespace quadrake {

// The turn of a computer player, in place of a human turn: the same read-outs, then its aim
// moving to the elevation, rotation and power it chose over two pace periods (a second at
// --pace 1, no time at --pace 0), with the aiming line following it. On return the
// PlayerTable holds the aim, and the turn cycle fires the missile as for a human shot.
void ComputerTurn(Game& game);

}  // namespace quadrake
