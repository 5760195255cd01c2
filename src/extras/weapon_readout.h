#pragma once
// The weapon of the player to move, read out at the top right of a battle of extras mode under
// the wind: "WEAPON: CLUSTER  2", the name and how many are left, the missile's never used up and
// so without a number.

#include <string>

#include "state/game.h"

namespace quadrake {

// The text of player p's weapon row. Reads extras.arsenal.
std::string WeaponText(const Game& game, int player);

// Row 4, columns 56 to 80: player p's weapon and stock. Reads extras.arsenal; uses screen.
void ShowWeapon(Game& game, int player);

}  // namespace quadrake
