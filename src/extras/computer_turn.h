#pragma once

#include "state/game.h"

namespace quadrake {

// The turn of a computer player, in place of a human turn: the same read-outs, its weapon chosen
// from its stock (ChooseWeapon) and shown on the HUD as a human's choice is, then its aim at the
// target for that weapon moving to the elevation, rotation and power it chose over two pace
// periods (a second at --pace 1, no time at --pace 0), with the aiming line following it. On
// return the PlayerTable holds the aim and extras.arsenal.chosen the weapon, and the turn cycle
// fires it as a human's shot, using one of it.
void ComputerTurn(Game& game);

}  // namespace quadrake
