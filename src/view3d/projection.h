#pragma once
// The battle's fixed oblique parallel projection: grid x to the right, grid y half a unit right
// and 0.342 up per unit, height straight up.

#include "machine/elementary_functions.h"
#include "machine/geometry.h"
#include "state/game.h"

namespace quadrake {

// The screen coordinate that ProjectCoord gives, by the game's axis numbers.
enum class ScreenAxis { X = 1, Y = 2 };

// The game's pi, in double precision.
inline constexpr double kPi = 3.141592654;
// Degrees to radians as every angle of the game is turned: times pi, over 180, in double precision.
inline double Radians(float degrees) { return degrees * kPi / 180.0; }

// Screen direction of each world axis, as the game computes it: cos and sin of 0, 60/20 and 90
// degrees, rounded to single precision. The height axis's x coefficient is not quite 0.
inline const float kXofX = static_cast<float>(Cos(Radians(0)));
inline const float kYofX = static_cast<float>(Sin(Radians(0)));
inline const float kXofY = static_cast<float>(Cos(Radians(60)));
inline const float kYofY = static_cast<float>(Sin(Radians(20)));
inline const float kXofZ = static_cast<float>(Cos(Radians(90)));
inline const float kYofZ = static_cast<float>(Sin(Radians(90)));

// Screen x or screen y of a world point, in view-window units. The sum is formed left to right
// and rounded to single precision once.
inline float ProjectCoord(float x, float y, float z, ScreenAxis axis) {
    if (axis == ScreenAxis::X)
        return static_cast<float>(double{x} * kXofX + double{y} * kXofY + double{z} * kXofZ);
    return static_cast<float>(double{x} * kYofX + double{y} * kYofY + double{z} * kYofZ);
}

ScreenPoint ProjectPoint(float x, float y, float z);
// The cosine and sine of an angle in degrees, rounded to single precision.
float CosDeg(float degrees);
float SinDeg(float degrees);
// The line between two world points, solid, in the colour rounded to an integer.
// Reads and writes no field; uses screen.
void DrawLine3D(Game& game, float x1, float y1, float z1, float x2, float y2, float z2, float colour);

}  // namespace quadrake
