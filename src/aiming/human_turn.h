#pragma once
// A human player's turn: aiming with the mouse, the power with "+" and "-", the left button fires.

#include "state/game.h"

namespace quadrake {

// The current player's turn until the left button fires, the aiming line and the read-outs
// following the mouse. Reads round.currentPlayer, players.pos*; writes players.elevation,
// .rotation, .power, aim, aimBlock. Uses screen, input, services.
void HumanTurn(Game& game);

}  // namespace quadrake
