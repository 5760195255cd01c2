#pragma once
// A point of the 3D view: one pixel of a marker or a dome, or the missile head.

#include "state/game.h"

namespace quadrake {

// What DrawWorldDot draws, by the game's style numbers.
enum class DotStyle {
    Pixel = 1,        // one pixel at the projected point, for the markers and the domes
    MissileHead = 2,  // the missile head of one flight step, with its pause
};

void DrawWorldDot(Game& game, float x, float y, float z, float colour, DotStyle style);

}  // namespace quadrake
