/*
 * Applies a blast to the players' health and the shooter's money: DealDamage asks BlastDamage for
 * each player's loss and pays for it in the same pass, while EarnForKnockOuts pays a fixed sum for
 * victims it is handed.
 */
#include "extras/blast_damage.h"

#include <algorithm>
#include <cmath>

#include "ballistics/flight.h"

namespace quadrake {

int BlastDamage(const Weapon& weapon, float distance) {
    // Written as a negation so that a NaN distance also gives 0.
    if (!(distance < weapon.reach)) return 0;
    const float share = 1 - std::max(distance, 0.0f) / weapon.reach;
    // At distance 1 with reach 4 the share is 0.75. Rounding up keeps a tiny share from becoming
    // 0.
    return static_cast<int>(std::ceil(static_cast<float>(kFullHealth) * share));
}

void RestoreHealth(Game& game) {
    game.extras.health.fill(kFullHealth);
    game.extras.lastDamage.fill(0);
}

std::vector<int> DealDamage(Game& game, int shooter, const Weapon& weapon) {
    ExtrasState& extras = game.extras;
    // Cleared before the early return, so a lost shot does not keep the previous shot's figures.
    extras.lastDamage.fill(0);
    std::vector<int> knockedOut;
    if (game.round.missileLost == Yes) return knockedOut;
    for (int player = 1; player <= ToInt(game.settings.numPlayers); ++player) {
        const auto p = static_cast<std::size_t>(player);
        if (game.players.state[p] != InPlay) continue;
        const int damage = BlastDamage(weapon, InThousandths(DistanceFromMissile(game, player)));
        // Damage of 30 against 10 health takes, and pays for, only 10.
        const int taken = std::min(damage, extras.health[p]);
        extras.health[p] -= taken;
        extras.lastDamage[p] = taken;
        if (player != shooter) extras.money[static_cast<std::size_t>(shooter)] += taken;
        if (taken > 0 && extras.health[p] == 0) knockedOut.push_back(player);
    }
    return knockedOut;
}

void EarnForKnockOuts(Game& game, int shooter, const std::vector<int>& knockedOut) {
    for (const int victim : knockedOut)
        if (victim != shooter) game.extras.money[static_cast<std::size_t>(shooter)] += kKnockOutEarnings;
}

}  // namespace quadrake
