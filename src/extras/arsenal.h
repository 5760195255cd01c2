#pragma once
// Each player's arsenal in a match of extras mode: the weapon he has chosen and his stock of each,
// the missile's never used up. A shot uses one of the weapon it flies with; what a player has not
// fired he keeps for the match's next battle, and the shop between the battles sells him more.

#include "state/game.h"
#include "state/weapons.h"

namespace quadrake {

// How many of each weapon but the missile every player has at a match's start.
inline constexpr int kStartingStock = 2;

// The match's start: every player has kStartingStock of each weapon but the missile.
// Writes extras.arsenal.stock.
void StockArsenal(Game& game);

// Each battle's start: every player has the missile chosen. Writes extras.arsenal.chosen.
void ChooseTheMissile(Game& game);

// The weapon player p has chosen. Reads extras.arsenal.
const Weapon& ChosenWeapon(const Game& game, int player);

// True when player p has the weapon of that index to fire: the missile always, another while
// his stock of it lasts. Reads extras.arsenal.
bool InStock(const Game& game, int player, std::size_t weapon);

// Player p's shot uses one of his chosen weapon (never the missile). Writes extras.arsenal.
void UseChosenWeapon(Game& game, int player);

// Player p's choice moved to the next weapon in stock (steps 1) or the one before (-1), around
// the table, past weapons out of stock. Writes extras.arsenal.chosen.
void ChooseNextWeapon(Game& game, int player, int steps);

// After player p's shot: a chosen weapon out of stock gives way to the next one in stock.
// Writes extras.arsenal.chosen.
void KeepChoiceInStock(Game& game, int player);

}  // namespace quadrake
