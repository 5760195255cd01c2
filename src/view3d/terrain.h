#pragma once
// The terrain of the battle: a wireframe grid in four coloured quarters, grey pads under players.

#include "state/game.h"

namespace quadrake {

// The cells x -7 to 22 by y -7 to 32, each in the colour of its quarter or the grey of a pad.
// Reads settings.numPlayers, players.posX, .posY, heightMap; uses screen.
void DrawTerrain(Game& game);

}  // namespace quadrake
