/*
 * Keeps each player's chosen weapon and stocks in extras.arsenal, both by the weapon's index in
 * kWeapons. The missile's stock stays at 0, and InStock lets it through by its index instead.
 * After a shot UseChosenWeapon has to run before KeepChoiceInStock, which judges the choice by the
 * stock that is left.
 */
#include "extras/arsenal.h"

namespace quadrake {

namespace {

constexpr std::size_t kMissileIndex = 0;

}  // namespace

void StockArsenal(Game& game) {
    for (auto& stock : game.extras.arsenal.stock) {
        stock.fill(kStartingStock);
        stock[kMissileIndex] = 0;
    }
}

void ChooseTheMissile(Game& game) { game.extras.arsenal.chosen.fill(static_cast<int>(kMissileIndex)); }

const Weapon& ChosenWeapon(const Game& game, int player) {
    return kWeapons[static_cast<std::size_t>(game.extras.arsenal.chosen[static_cast<std::size_t>(player)])];
}

bool InStock(const Game& game, int player, std::size_t weapon) {
    return weapon == kMissileIndex || game.extras.arsenal.stock[static_cast<std::size_t>(player)][weapon] > 0;
}

void UseChosenWeapon(Game& game, int player) {
    Arsenal& arsenal = game.extras.arsenal;
    const auto p = static_cast<std::size_t>(player);
    const auto weapon = static_cast<std::size_t>(arsenal.chosen[p]);
    // The test for stock keeps the count from falling below zero.
    if (weapon != kMissileIndex && arsenal.stock[p][weapon] > 0) --arsenal.stock[p][weapon];
}

void ChooseNextWeapon(Game& game, int player, int steps) {
    const auto count = static_cast<int>(kWeapons.size());
    int& chosen = game.extras.arsenal.chosen[static_cast<std::size_t>(player)];
    // The missile is always in stock, so the search ends within one turn of the table.
    do {
        // In C++ the remainder of a negative number is not positive, hence the added count: with 5
        // weapons, one step back from 0 gives -1, then 4.
        chosen = ((chosen + steps) % count + count) % count;
    } while (!InStock(game, player, static_cast<std::size_t>(chosen)));
}

void KeepChoiceInStock(Game& game, int player) {
    const int chosen = game.extras.arsenal.chosen[static_cast<std::size_t>(player)];
    if (!InStock(game, player, static_cast<std::size_t>(chosen))) ChooseNextWeapon(game, player, 1);
}

}  // namespace quadrake
