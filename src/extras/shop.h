#pragma once
// The shop of a match in extras mode: between two battles each player spends the money his hits
// earned on weapons for the next battle, a human on the shop's page, a computer player by a rule.
// The missile is free and never runs out, so it is not sold.

#include <array>
#include <cstddef>

#include "state/game.h"

namespace quadrake {

// What each weapon of kWeapons costs, by what it does for a player: the big shot's wide reach
// forgives the most, the cluster's five bomblets give five chances, the roller needs a slope, the
// digger a close shot, and the dirt ball knocks nobody out. A knock-out's earnings buy about two.
inline constexpr std::array<int, kWeapons.size()> kPrices{0, 60, 50, 40, 20, 30};

// One player's visit to the shop: what he bought there, which he may give back for his money
// before he leaves.
struct ShopVisit {
    int player = 0;
    std::array<int, kWeapons.size()> bought{};
};

// Whether the visitor can buy one of the weapon, and whether he can give one back: the missile is
// never sold, a weapon only for its whole price, and only what he bought on this visit goes back.
// Read extras.money.
bool CanBuy(const Game& game, const ShopVisit& visit, std::size_t weapon);
bool CanGiveBack(const ShopVisit& visit, std::size_t weapon);
// One of the weapon into his stock for its price, or back for it; nothing when he cannot.
// Write extras.money, .arsenal.stock, the visit.
void Buy(Game& game, ShopVisit& visit, std::size_t weapon);
void GiveBack(Game& game, ShopVisit& visit, std::size_t weapon);

// A computer player's shopping: while his money buys anything, one more of the weapon he holds
// fewest of, the dearer first between those he holds as many of, so that he goes into the next
// battle with a spread of weapons for every situation.
// Reads and writes extras.money, .arsenal.stock.
void ComputerShopping(Game& game, int player);

}  // namespace quadrake
