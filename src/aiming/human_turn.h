#pragma once
// A human player's turn: aiming with the mouse, the power with "+" and "-", the left button fires.

#include <string>

#include "state/game.h"

namespace quadrake {

// Keys a turn hands on before it looks at them itself, with the player and the key polled in the
// pass; true ends the turn at once. A variant steers with them (extras mode's keys).
using TurnKeys = bool (*)(Game& game, int player, const std::string& key);

// The current player's turn until the left button fires (or one of the keys handed on ends it),
// the aiming line and the read-outs following the mouse. Reads round.currentPlayer, players.pos*; writes
// players.elevation, .rotation, .power, aim, aimBlock. Uses screen, input, services.
void HumanTurn(Game& game, TurnKeys keys = nullptr);

// Player p's power changed by step and kept between 0 and 50; the read-out shows the sum, the
// table keeps it to one decimal. Reads and writes players.power; uses screen.
void StepPower(Game& game, int player, float step);

}  // namespace quadrake
