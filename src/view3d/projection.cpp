#include "view3d/projection.h"

#include <cmath>

namespace quadrake {

namespace {

// Screen direction of each world axis, as the game computes it: cos and sin of 0, 60/20 and 90
// degrees, rounded to single precision. The height axis's x coefficient is not quite 0.
const float kXofX = static_cast<float>(std::cos(Radians(0)));
const float kYofX = static_cast<float>(std::sin(Radians(0)));
const float kXofY = static_cast<float>(std::cos(Radians(60)));
const float kYofY = static_cast<float>(std::sin(Radians(20)));
const float kXofZ = static_cast<float>(std::cos(Radians(90)));
const float kYofZ = static_cast<float>(std::sin(Radians(90)));

}  // namespace

double Radians(float degrees) { return degrees * kPi / 180.0; }

float ProjectCoord(float x, float y, float z, ScreenAxis axis) {
    // The sum is formed left to right and rounded to single precision once.
    if (axis == ScreenAxis::X) {
        return static_cast<float>(double{x} * kXofX + double{y} * kXofY + double{z} * kXofZ);
    }
    return static_cast<float>(double{x} * kYofX + double{y} * kYofY + double{z} * kYofZ);
}

ScreenPoint ProjectPoint(float x, float y, float z) {
    return {ProjectCoord(x, y, z, ScreenAxis::X), ProjectCoord(x, y, z, ScreenAxis::Y)};
}

float CosDeg(float degrees) { return static_cast<float>(std::cos(Radians(degrees))); }

float SinDeg(float degrees) { return static_cast<float>(std::sin(Radians(degrees))); }

void DrawLine3D(Game& game, float x1, float y1, float z1, float x2, float y2, float z2, float colour) {
    const float sx1 = ProjectCoord(x1, y1, z1, ScreenAxis::X);
    const float sy1 = ProjectCoord(x1, y1, z1, ScreenAxis::Y);
    const float sx2 = ProjectCoord(x2, y2, z2, ScreenAxis::X);
    const float sy2 = ProjectCoord(x2, y2, z2, ScreenAxis::Y);
    game.screen.DrawLine(sx1, sy1, sx2, sy2, ToInt(colour));
}

}  // namespace quadrake
