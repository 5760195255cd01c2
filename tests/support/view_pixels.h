#pragma once
// Where world points of the battle land on the 640x480 screen, for checking single pixels.

#include <cmath>

#include "machine/screen.h"
#include "view3d/projection.h"

namespace quadrake::testing {

// A view window with y growing upwards, as the battle sets it.
struct ViewArea {
    float left, bottom, right, top;
};

inline constexpr ViewArea kBattleView{-17, -8, 39, 19};

struct PixelPoint {
    int x;
    int y;
};

inline void ShowView(Screen& screen, const ViewArea& view) {
    screen.SetScreenMode(kBattleMode);
    screen.SetWorldWindow(view.left, view.bottom, view.right, view.top, false);
}

// The pixel of a view-window point: left edge to column 0, right edge to 639, top edge to row 0
// and bottom edge to row 479, rounded to the nearest pixel.
inline PixelPoint PixelOf(const ViewArea& view, float sx, float sy) {
    const double px = (double{sx} - view.left) * 639 / (double{view.right} - view.left);
    const double py = (double{view.top} - sy) * 479 / (double{view.top} - view.bottom);
    return {static_cast<int>(std::nearbyint(px)), static_cast<int>(std::nearbyint(py))};
}

inline PixelPoint PixelOfWorld(const ViewArea& view, float x, float y, float z) {
    return PixelOf(view, ProjectCoord(x, y, z, ScreenAxis::X), ProjectCoord(x, y, z, ScreenAxis::Y));
}

}  // namespace quadrake::testing
