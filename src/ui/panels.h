#pragma once
// The drawing primitives of the menu screens: filled panels and bevelled frames.

#include "state/game.h"

namespace quadrake {

// A filled rectangle, all edges inclusive. Reads and writes no field; uses screen.
void FillPanel(Game& game, int x1, int y1, int x2, int y2, int colour);
// A frame that looks raised: light top and left edges, dark right and bottom ones.
// Reads and writes no field; uses screen.
void RaisedFrame(Game& game, int x1, int y1, int x2, int y2);
// A frame that looks pressed in: dark top and left edges, light right and bottom ones.
// Reads and writes no field; uses screen.
void SunkenFrame(Game& game, int x1, int y1, int x2, int y2);

}  // namespace quadrake
