#pragma once
// A point of the 3D view: one pixel of a marker or a dome, or the missile head.

#include "state/game.h"

namespace quadrake {

// style 1: one pixel at the projected point. style 2: the missile head, with its pause.
void DrawWorldDot(Game& game, float x, float y, float z, float colour, int style);

}  // namespace quadrake
