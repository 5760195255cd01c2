#pragma once
// The battlefield of every new game: the wind, the players' places and the terrain under them.

#include "state/game.h"

namespace quadrake {

// A new wind, the per-game resets of the players, their placement and the terrain.
// Reads settings.windRandom, .numPlayers, .hillHeight, .landscape, .erosionFactor; writes
// round.wind* (when the wind is random), round.currentPlayer (left one past the last player),
// players.power, .state, .score, .pos*, heightMap, smoothScratch. Uses services.
void PrepareBattlefield(Game& game);
// Random places for the players, drawn again until every two are at least 15 units apart.
// Reads settings.numPlayers; writes players.posX, .posY. Uses services.
void PlacePlayers(Game& game);
// Random heights smoothed settings.landscape times, then each player's height at its node.
// Reads settings.hillHeight, .landscape, .erosionFactor, .numPlayers, players.posX, .posY;
// writes heightMap, smoothScratch, players.posZ. Uses services.
void GenerateTerrain(Game& game);

}  // namespace quadrake
