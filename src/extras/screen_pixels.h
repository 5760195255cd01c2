#pragma once
// Drawing by whole pixels over the battle's 3D view: the pixel of a point of the view window,
// and the screen's world window switched to pixels for a drawing and back to the view after it.

#include <cmath>

#include "state/game.h"
#include "view3d/projection.h"

namespace quadrake {

// The pixel of a point in view-window units (y upwards). Reads viewWindow; uses screen.
inline PixelPoint ViewPixel(const Game& game, ScreenPoint point) {
    const ViewWindow& view = game.viewWindow;
    const double across = static_cast<double>(point.x) - view.left;
    const double down = static_cast<double>(view.top) - point.y;
    const double px = across * (game.screen.Width() - 1) / (static_cast<double>(view.right) - view.left);
    const double py = down * (game.screen.Height() - 1) / (static_cast<double>(view.top) - view.bottom);
    return {static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
}

// Runs draw with the world window in pixels, y downwards, then sets the view window again.
// Reads viewWindow; uses screen.
template <typename Draw>
void InScreenPixels(Game& game, Draw draw) {
    Screen& screen = game.screen;
    screen.SetWorldWindow(0, 0, static_cast<float>(screen.Width() - 1),
                          static_cast<float>(screen.Height() - 1), true);
    draw();
    const ViewWindow& view = game.viewWindow;
    screen.SetWorldWindow(view.left, view.bottom, view.right, view.top, false);
}

}  // namespace quadrake
