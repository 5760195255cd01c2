#pragma once
// The battle's fixed oblique parallel projection: grid x to the right, grid y half a unit right
// and 0.342 up per unit, height straight up.

#include "machine/geometry.h"
#include "state/game.h"

namespace quadrake {

// The screen coordinate that ProjectCoord gives, by the game's axis numbers.
enum class ScreenAxis { X = 1, Y = 2 };

// Screen x or screen y of a world point, in view-window units.
float ProjectCoord(float x, float y, float z, ScreenAxis axis);

ScreenPoint ProjectPoint(float x, float y, float z);
// The game's pi, in double precision.
inline constexpr double kPi = 3.141592654;
// Degrees to radians as every angle of the game is turned: times pi, over 180, in double precision.
double Radians(float degrees);
// The cosine and sine of an angle in degrees, rounded to single precision.
float CosDeg(float degrees);
float SinDeg(float degrees);
// The line between two world points, solid, in the colour rounded to an integer.
// Reads and writes no field; uses screen.
void DrawLine3D(Game& game, float x1, float y1, float z1, float x2, float y2, float z2, float colour);

}  // namespace quadrake
