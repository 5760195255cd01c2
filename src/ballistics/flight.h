#pragma once
// The missile's flight from the shooter to its landing, the nearest player and the impact read-out.

#include "state/game.h"
#include "state/weapons.h"

namespace quadrake {

// The current player's shot: the launch velocity from its elevation, rotation and power, then
// steps of 0.01 time units, the head drawn at each (DrawWorldDot, view3d/world_dot.h), until the
// missile leaves the grid or meets the ground; after a landing the read-out and the blast.
// Reads round.currentPlayer, round.wind*, players.elevation, .rotation, .power, .pos*, .state,
// settings.gravity, .gravitySign, .missileColour, .numPlayers, .trace, heightMap, viewWindow,
// markerBlocks; writes missile (vx, vy, vz, t, position), round.missileLost (Yes when the
// missile leaves the grid), round.nearestPlayer, round.impactDistance, missileBlock.
// Uses screen, services.
void FlyMissile(Game& game);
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
