#pragma once
// The terrain of the battle: a wireframe grid in four coloured quarters, grey pads under players.

#include "state/game.h"

namespace quadrake {

// The cells x -7 to 22 by y -7 to 32, each in the colour of its quarter or the grey of a pad.
// Reads settings.numPlayers, players.posX, .posY, heightMap; uses screen.
void DrawTerrain(Game& game);
// One cell with the corners A (x, y), B (x + 1, y), C (x, y + 1) and D (x + 1, y + 1): its
// back and left edges, and the skirt down to height 0 at the front and the right of the field.
// Reads and writes no field; uses screen.
void DrawTerrainCell(Game& game, float xA, float yA, float zA, float xB, float yB, float zB,
                     float xC, float yC, float zC, float xD, float yD, float zD, float colour);

}  // namespace quadrake
