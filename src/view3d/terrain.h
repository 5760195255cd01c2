#pragma once

#include "state/game.h"

namespace quadrake {

void DrawTerrain(Game& game);
void DrawTerrainCell(Game& game, float xA, float yA, float zA, float xB, float yB, float zB,
                     float xC, float yC, float zC, float xD, float yD, float zD, float colour);

}  // namespace quadrake
