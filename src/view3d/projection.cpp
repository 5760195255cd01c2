/*
 * Calls the header's inline ProjectCoord once per screen axis to make whole screen points and
 * lines between world points.
 */
#include "view3d/projection.h"

namespace quadrake {

ScreenPoint ProjectPoint(float x, float y, float z) {
    return {ProjectCoord(x, y, z, ScreenAxis::X), ProjectCoord(x, y, z, ScreenAxis::Y)};
}

// CosDeg(90) gives the same not quite zero value as kXofZ.
float CosDeg(float degrees) { return static_cast<float>(Cos(Radians(degrees))); }

float SinDeg(float degrees) { return static_cast<float>(Sin(Radians(degrees))); }

// Projecting the two ends is enough: the mapping is linear, so a straight line stays straight.
void DrawLine3D(Game& game, float x1, float y1, float z1, float x2, float y2, float z2, float colour) {
    const float sx1 = ProjectCoord(x1, y1, z1, ScreenAxis::X);
    const float sy1 = ProjectCoord(x1, y1, z1, ScreenAxis::Y);
    const float sx2 = ProjectCoord(x2, y2, z2, ScreenAxis::X);
    const float sy2 = ProjectCoord(x2, y2, z2, ScreenAxis::Y);
    game.screen.DrawLine(sx1, sy1, sx2, sy2, ToInt(colour));
}

}  // namespace quadrake
