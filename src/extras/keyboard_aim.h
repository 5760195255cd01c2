#pragma once
// Steering a human turn from the keyboard in extras mode: the arrows move the aim by the mouse's
// own steps, Page Up and Page Down the power by whole units, Space and Enter fire, Esc asks
// whether to leave the battle.

#include <string>

#include "state/game.h"

namespace quadrake {

// What key does in player p's turn, as the human turn hands it on; true ends the turn (a shot,
// or extras.leavingBattle set). The arrows move the game's mouse, so that the aim and the pointer
// stay together: up and down one elevation step (with Shift ten), left and right one rotation
// step (with Shift ten), around past 0 and 359.4375 degrees. Reads and writes players.power,
// extras.leavingBattle; uses screen, input.
bool SteerByKey(Game& game, int player, const std::string& key);

}  // namespace quadrake
