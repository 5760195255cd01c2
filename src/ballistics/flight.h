#pragma once
// The missile's flight from the shooter to its landing, the nearest player and the impact read-out.

#include "state/game.h"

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
