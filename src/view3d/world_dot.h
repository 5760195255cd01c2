#pragma once
// Where the game draws the missile head in flight, and every dot of the markers and the domes.

#include <span>

#include "state/game.h"

namespace quadrake {

// What DrawWorldDot draws, by the game's style numbers.
enum class DotStyle {
    Pixel = 1,        // one pixel at the projected point, for the markers and the domes
    MissileHead = 2,  // the missile head of one flight step, with its pause
};

// A dot at the world point (x, y, z) in the colour rounded to an integer. A pixel reads and
// writes no field. A missile head reads settings.trace and viewWindow and, with the trace off,
// writes missileBlock (saved and put back within the call). Uses screen, services.
void DrawWorldDot(Game& game, float x, float y, float z, float colour, DotStyle style);

// A point of the battlefield's space.
struct WorldPoint {
    float x = 0;
    float y = 0;
    float z = 0;
};

// The heads of several flights at one step, as DrawWorldDot draws one head, with one pause for
// them all: with the trace off all are shown together and wiped out again, the first head's
// screen kept in missileBlock. Reads settings.trace, viewWindow; uses screen, services.
void DrawMissileHeads(Game& game, std::span<const WorldPoint> heads, float colour);

}  // namespace quadrake
