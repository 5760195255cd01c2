#pragma once
// The missile's flight from the shooter to its landing, the nearest player and the impact read-out.

#include <optional>

#include "ballistics/flight_path.h"
#include "state/game.h"
#include "state/weapons.h"

namespace quadrake {

// The current player's shot with the weapon: the launch velocity from its elevation, rotation and
// power, then steps of 0.01 time units, the head drawn at each (DrawWorldDot, view3d/world_dot.h),
// until the missile leaves the grid or meets the ground; after a landing the read-out and the
// blast, and the weapon's mark on the ground. A cluster splits at the top of its flight
// (ballistics/cluster_flight.h), a roller rolls on from its landing (ballistics/roller_flight.h).
// Reads round.currentPlayer, round.wind*, players.elevation, .rotation, .power, .pos*, .state,
// settings.gravity, .gravitySign, .missileColour, .numPlayers, .trace, .hillHeight, viewWindow,
// markerBlocks; writes missile (vx, vy, vz, t, position), round.missileLost (Yes when the
// missile leaves the grid), round.nearestPlayer, round.impactDistance, heightMap, missileBlock.
// Uses screen, services.
void FlyMissile(Game& game, const Weapon& weapon = kMissile);
// Steps the flight along path from flight time t, the head drawn at each step in the current
// player's colour and missile.position following it, until it lands, leaves the grid, or (when
// until is given) has drawn the step at that flight time (InFlight).
// Reads what FlyMissile reads; writes missile.position, missileBlock; uses screen, services.
StepEnd FlyDrawn(Game& game, const FlightPath& path, float& t, std::optional<float> until);
// The weapon's place in the weapon table.
int WeaponIndex(const Weapon& weapon);
// The blast at missile.position, the explosion of a hit when mayHit and the landing shows one
// (ShowsHitBlast), its sound when heard, then the weapon's mark on the ground there. Reads what
// DrawBlast reads, settings.hillHeight; writes heightMap, missileBlock. Uses screen, services.
void Burst(Game& game, const Weapon& weapon, bool mayHit, bool heard);
// Whether a landing shows the explosion of a hit on the nearest player, which takes his marks off
// the screen: within the weapon's reach or exactly at it (the turn cycle counts a hit only within).
// Reads round.missileLost, .impactDistance.
bool ShowsHitBlast(const Game& game, const Weapon& weapon);
// The distance from the missile to a player's node. Reads missile.position, players.pos*.
float DistanceFromMissile(const Game& game, int player);
// A distance as the impact read-out and the hit test take it: rounded to thousandths.
float InThousandths(float distance);
// The distance from the missile to the nearest player in play (on equal distances the lower
// number), -1 when no player is in play.
// Reads missile.position, settings.numPlayers, players.pos*, .state; writes round.nearestPlayer
// (unchanged when no player is in play).
float NearestLivingPlayer(Game& game);
// "Enemy   " and the distance to the nearest player in play, rounded to three decimals, on
// text row 5. Reads missile.position, settings.numPlayers, players.pos*, .state; writes
// round.nearestPlayer, round.impactDistance; uses screen.
void ShowImpactReadout(Game& game);

}  // namespace quadrake
