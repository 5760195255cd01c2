#include "view3d/world_dot.h"

#include "view3d/projection.h"

namespace quadrake {

namespace {

constexpr float kHeadRadius = 0.2f;
// A head this close to the window's edge is not drawn, so its saved rectangle stays on the screen.
constexpr float kEdgeMargin = 0.3f;

constexpr int kMissileStepDivisor = 50;

bool HeadInside(const ViewWindow& window, ScreenPoint s) {
    return window.left + kEdgeMargin <= s.x && s.x <= window.right - kEdgeMargin &&
           window.bottom + kEdgeMargin <= s.y && s.y <= window.top - kEdgeMargin;
}

}  // namespace

void DrawWorldDot(Game& game, float x, float y, float z, float colour, DotStyle style) {
    const ScreenPoint s = ProjectPoint(x, y, z);
    const int c = ToInt(colour);
    Screen& screen = game.screen;
    if (style == DotStyle::Pixel) {
        screen.PlotPoint(s.x, s.y, c);
        return;
    }
    if (game.settings.trace != Trace::Off) {
        // With the trace on every head stays on the screen as a circle outline.
        game.services.Pause(kMissileStepDivisor);
        screen.DrawCircle(s.x, s.y, kHeadRadius, c);
        return;
    }
    // With the trace off the head is a filled disc, held for a moment and wiped out again.
    const bool inside = HeadInside(game.viewWindow, s);
    if (inside) {
        screen.SaveBlock(s.x - kHeadRadius, s.y - kHeadRadius, s.x + kHeadRadius, s.y + kHeadRadius,
                         game.missileBlock);
        screen.DrawCircle(s.x, s.y, kHeadRadius, c);
        screen.FloodFill(s.x, s.y, c, c);
    }
    game.services.Pause(kMissileStepDivisor);
    if (inside) screen.RestoreBlock(s.x - kHeadRadius, s.y - kHeadRadius, game.missileBlock);
}

}  // namespace quadrake
