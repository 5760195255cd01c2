/*
 * Trades a player's money for weapon stock and back, one weapon at a time. Buy and GiveBack run
 * CanBuy and CanGiveBack themselves and change nothing on a refusal, so a caller may pass any
 * weapon index. The visit's own count limits what goes back, so stock held before the visit can't
 * be turned into money. ComputerShopping repeats Buy until no price can be paid.
 */
#include "extras/shop.h"

namespace quadrake {

namespace {

int& MoneyOf(Game& game, int player) { return game.extras.money[static_cast<std::size_t>(player)]; }

int& StockOf(Game& game, int player, std::size_t weapon) {
    return game.extras.arsenal.stock[static_cast<std::size_t>(player)][weapon];
}

constexpr std::size_t kFirstSold = 1;  // the missile, at 0, is free

// A computer player's shopping ends because every purchase costs something.
constexpr bool EverySoldWeaponCosts() {
    for (std::size_t weapon = kFirstSold; weapon < kPrices.size(); ++weapon)
        if (kPrices[weapon] <= 0) return false;
    return true;
}
static_assert(EverySoldWeaponCosts());

}  // namespace

bool CanBuy(const Game& game, const ShopVisit& visit, std::size_t weapon) {
    // The range tests stand first because they guard the read of kPrices.
    return weapon >= kFirstSold && weapon < kPrices.size() &&
           game.extras.money[static_cast<std::size_t>(visit.player)] >= kPrices[weapon];
}

bool CanGiveBack(const ShopVisit& visit, std::size_t weapon) {
    return weapon < visit.bought.size() && visit.bought[weapon] > 0;
}

void Buy(Game& game, ShopVisit& visit, std::size_t weapon) {
    if (!CanBuy(game, visit, weapon)) return;
    MoneyOf(game, visit.player) -= kPrices[weapon];
    StockOf(game, visit.player, weapon) += 1;
    visit.bought[weapon] += 1;
}

void GiveBack(Game& game, ShopVisit& visit, std::size_t weapon) {
    if (!CanGiveBack(visit, weapon)) return;
    MoneyOf(game, visit.player) += kPrices[weapon];
    StockOf(game, visit.player, weapon) -= 1;
    visit.bought[weapon] -= 1;
}

void ComputerShopping(Game& game, int player) {
    ShopVisit visit{player, {}};
    for (;;) {
        // 0 can mean "nothing chosen" because the missile is never a candidate.
        std::size_t choice = 0;
        for (std::size_t weapon = kFirstSold; weapon < kPrices.size(); ++weapon) {
            if (!CanBuy(game, visit, weapon)) continue;
            if (choice == 0) {
                choice = weapon;
                continue;
            }
            const int held = StockOf(game, player, weapon);
            const int heldOfChoice = StockOf(game, player, choice);
            // With 110 money and no stock, the first round takes the weapon at 60; the 50 left
            // then buys the one at 50, and the third round finds nothing.
            if (held < heldOfChoice || (held == heldOfChoice && kPrices[weapon] > kPrices[choice]))
                choice = weapon;
        }
        if (choice == 0) return;
        Buy(game, visit, choice);
    }
}

}  // namespace quadrake
