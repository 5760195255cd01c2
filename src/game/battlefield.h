#pragma once

#include "state/game.h"

namespace quadrake {

// A new wind, the per-game resets of the players, their placement and the terrain.
void PrepareBattlefield(Game& game);
void PlacePlayers(Game& game);
void GenerateTerrain(Game& game);

}  // namespace quadrake
