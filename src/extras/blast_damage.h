#pragma once
// The DAMAGE rule of extras mode: every player has kFullHealth at a battle's start, and a blast
// takes health from every player in play within its weapon's reach, the more the nearer he stands
// to its centre; a player left without health is knocked out. Each point of health a player's
// blasts take from the others earns him a point of money for the match's shop, and so does each
// knock-out under ONE HIT, worth a whole player's health.

#include <vector>

#include "state/game.h"
#include "state/weapons.h"

namespace quadrake {

// The money a knock-out under ONE HIT earns the shooter: a whole player's health.
inline constexpr int kKnockOutEarnings = kFullHealth;

// The health a blast of the weapon takes from a player at distance from its centre: kFullHealth
// at the centre, falling in a straight line to nothing at the weapon's reach, a whole number and
// at least 1 anywhere nearer than the reach; none at the reach and beyond, and none from a weapon
// of reach 0.
int BlastDamage(const Weapon& weapon, float distance);

// Every player at kFullHealth, nobody hurt yet. Writes extras.health, .lastDamage.
void RestoreHealth(Game& game);

// The blast of the shooter's weapon where the missile came down: each player in play loses the
// health BlastDamage gives for his distance (in thousandths, as the hit test measures it), the
// shooter included, and the shooter earns what the others lost. Nothing on a shot that left the
// grid. The players left without health, in their order.
// Reads round.missileLost, missile.position, settings.numPlayers, players.pos*, .state; writes
// extras.health, .lastDamage, .money.
std::vector<int> DealDamage(Game& game, int shooter, const Weapon& weapon);

// Under ONE HIT: the shooter earns kKnockOutEarnings for each other player his blast knocked out.
// Writes extras.money.
void EarnForKnockOuts(Game& game, int shooter, const std::vector<int>& knockedOut);

}  // namespace quadrake
