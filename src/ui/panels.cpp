#include "ui/panels.h"

namespace quadrake {

namespace {

constexpr int kLightEdge = 15;
constexpr int kDarkEdge = 8;

// Top and left edges in one colour, right and bottom in the other; the top-right corner takes
// the right edge's colour and the bottom-left corner the left edge's.
void Bevel(Screen& screen, int x1, int y1, int x2, int y2, int topLeft, int bottomRight) {
    const auto f = [](int v) { return static_cast<float>(v); };
    screen.DrawLine(f(x1), f(y1), f(x2 - 1), f(y1), topLeft);
    screen.DrawLine(f(x1), f(y1), f(x1), f(y2), topLeft);
    screen.DrawLine(f(x2), f(y1), f(x2), f(y2), bottomRight);
    screen.DrawLine(f(x2), f(y2), f(x1 + 1), f(y2), bottomRight);
}

}  // namespace

void FillPanel(Game& game, int x1, int y1, int x2, int y2, int colour) {
    game.screen.FillBox(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                        static_cast<float>(y2), colour);
}

void RaisedFrame(Game& game, int x1, int y1, int x2, int y2) {
    Bevel(game.screen, x1, y1, x2, y2, kLightEdge, kDarkEdge);
}

void SunkenFrame(Game& game, int x1, int y1, int x2, int y2) {
    Bevel(game.screen, x1, y1, x2, y2, kDarkEdge, kLightEdge);
}

}  // namespace quadrake
