#pragma once

#include "game/game.h"

namespace quadrake {

// A new wind, the per-game resets of the players, their placement and the terrain.
void PrepareBattlefield(Game& game);
void PlacePlayers(Game& game);
void GenerateTerrain(Game& game);
// The height at a point of the grid: the value at the nearest node, ties to even.
float HeightAt(const Game& game, float x, float y);

}  // namespace quadrake
