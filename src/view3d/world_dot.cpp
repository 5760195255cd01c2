#include "view3d/world_dot.h"

#include <vector>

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
    if (style == DotStyle::MissileHead) {
        const WorldPoint head{x, y, z};
        DrawMissileHeads(game, {&head, 1}, colour);
        return;
    }
    const ScreenPoint s = ProjectPoint(x, y, z);
    game.screen.PlotPoint(s.x, s.y, ToInt(colour));
}

void DrawMissileHeads(Game& game, std::span<const WorldPoint> heads, float colour) {
    const int c = ToInt(colour);
    Screen& screen = game.screen;
    std::vector<ScreenPoint> at;
    at.reserve(heads.size());
    for (const WorldPoint& head : heads) at.push_back(ProjectPoint(head.x, head.y, head.z));
    if (game.settings.trace != Trace::Off) {
        // With the trace on every head stays on the screen as a circle outline.
        game.services.Pause(kMissileStepDivisor);
        for (const ScreenPoint s : at) screen.DrawCircle(s.x, s.y, kHeadRadius, c);
        return;
    }
    // With the trace off each head is a filled disc, held for a moment and wiped out again, the
    // last drawn first, so that heads that overlap leave the screen as it was.
    std::vector<std::uint16_t> moreBlocks(at.size() > 1 ? (at.size() - 1) * kSmallBlockWords : 0);
    auto blockOf = [&](std::size_t i) -> std::span<std::uint16_t> {
        if (i == 0) return game.missileBlock;
        return {moreBlocks.data() + (i - 1) * kSmallBlockWords, kSmallBlockWords};
    };
    for (std::size_t i = 0; i < at.size(); ++i) {
        const ScreenPoint s = at[i];
        if (!HeadInside(game.viewWindow, s)) continue;
        screen.SaveBlock(s.x - kHeadRadius, s.y - kHeadRadius, s.x + kHeadRadius, s.y + kHeadRadius,
                         blockOf(i));
        screen.DrawCircle(s.x, s.y, kHeadRadius, c);
        screen.FloodFill(s.x, s.y, c, c);
    }
    game.services.Pause(kMissileStepDivisor);
    for (std::size_t i = at.size(); i-- > 0;) {
        const ScreenPoint s = at[i];
        if (HeadInside(game.viewWindow, s))
            screen.RestoreBlock(s.x - kHeadRadius, s.y - kHeadRadius, blockOf(i));
    }
}

}  // namespace quadrake
