#pragma once

#include "state/game.h"

namespace quadrake {

void FillPanel(Game& game, int x1, int y1, int x2, int y2, int colour);
void RaisedFrame(Game& game, int x1, int y1, int x2, int y2);
void SunkenFrame(Game& game, int x1, int y1, int x2, int y2);

}  // namespace quadrake
