#pragma once
// Steering a human turn from the keyboard in extras mode: the arrows move the aim by the mouse's
// own steps, Page Up and Page Down the power by whole units, Tab, Shift+Tab and the mouse wheel
// choose the weapon, Space and Enter fire, Esc asks whether to leave the battle.

#include <string>

#include "state/game.h"

namespace quadrake {

// What key does in player p's turn, as the human turn hands it on; true ends the turn (a shot,
// or extras.leavingBattle set). The arrows move the game's mouse, so that the aim and the pointer
// stay together: up and down one elevation step (with Shift ten), left and right one rotation
// step (with Shift ten), around past 0 and 359.4375 degrees. Tab and each notch of the wheel down
// choose the next weapon in stock, Shift+Tab and each notch up the one before (ChooseNextWeapon).
// Reads and writes players.power, extras.leavingBattle, extras.arsenal.chosen; uses screen, input.
bool SteerByKey(Game& game, int player, const std::string& key);

}  // namespace quadrake
