#pragma once

#include "state/game.h"

namespace quadrake {

void SaveMarkerBlocks(Game& game);
void DrawMarkers(Game& game);
void DrawDome(Game& game, int player);

}  // namespace quadrake
