// The box of what was drawn since the window's last frame: every pixel a drawing changes lies in
// it, and a drawing that stays on the screen gets the box of its own pixels and no more.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine/screen.h"

namespace quadrake {
namespace {

// The box around every pixel that differs between the two pictures.
DrawnBox ChangedBox(const std::vector<std::uint8_t>& before, const Screen& screen) {
    // The result stays empty when the two pictures are equal. The copy in before must come from
    // the mode the screen is still in, since its rows are found with the present width.
    DrawnBox box;
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            if (before[static_cast<std::size_t>(y * screen.Width() + x)] == screen.Pixel(x, y)) continue;
            // The first differing pixel becomes the whole box, so the edge values an empty box
            // happens to hold never enter the minimum and maximum below.
            if (box.Empty()) {
                box = {x, y, x, y};
                continue;
            }
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                   std::max(box.bottom, y)};
        }
    }
    return box;
}

// Edges are inclusive, so equal boxes contain each other. An empty inner box lies in any outer
// one, which is why the caller has to rule out a drawing that changed nothing.
bool Contains(const DrawnBox& outer, const DrawnBox& inner) {
    return inner.Empty() || (outer.left <= inner.left && outer.top <= inner.top &&
                             outer.right >= inner.right && outer.bottom >= inner.bottom);
}

// One drawing, run on a cleared battle screen. Where draw needs preparations of its own, it takes
// the box after them, so that only the last call is measured.
struct Case {
    std::string name;
    std::function<void(Screen&)> draw;
    bool tight;  // the box is exactly that of the changed pixels
};

TEST(ScreenDrawnBox, HoldsEveryPixelEachDrawingChanges) {
    std::array<std::uint16_t, 4096> block{};
    const std::vector<Case> cases = {
        {"line", [](Screen& s) { s.DrawLine(10.0f, 20.0f, 300.0f, 100.0f, 15); }, true},
        {"steep line upwards", [](Screen& s) { s.DrawLine(400.0f, 470.0f, 380.0f, 5.0f, 15); }, true},
        {"lines between points, short and long",
         [](Screen& s) {
             // Draw names its ends by index into this array, and room has one entry for each
             // point. The two lines together must give the single box 20..600 x 3..412, so the
             // second has to widen the first one's box, not replace it.
             const ScreenPoint ends[] = {{600, 3}, {20, 9}, {300, 400}, {290, 412}};
             Screen::PointPixel room[4];
             Screen::PointLines lines(s, ends, room);
             lines.Draw(0, 1, 15);
             lines.Draw(2, 3, 15);
         },
         true},
        {"lines between points, one off the screen",
         [](Screen& s) {
             // The third point lies left of the screen, so the second line shows only from column
             // 0 on. The box may be larger than the visible part here, but not smaller.
             const ScreenPoint ends[] = {{100, 50}, {105, 41}, {-30, 300}, {20, 310}};
             Screen::PointPixel room[4];
             Screen::PointLines lines(s, ends, room);
             lines.Draw(0, 1, 15);
             lines.Draw(2, 3, 15);
         },
         false},
        {"line off the left edge", [](Screen& s) { s.DrawLine(-200.0f, 50.0f, 100.0f, 60.0f, 15); }, false},
        {"line far beyond the screen", [](Screen& s) { s.DrawLine(-1e9f, 240.0f, 1e9f, 250.0f, 15); }, false},
        {"box", [](Screen& s) { s.DrawBox(500.0f, 400.0f, 450.0f, 300.0f, 15); }, true},
        {"filled box", [](Screen& s) { s.FillBox(5.0f, 6.0f, 7.0f, 300.0f, 15); }, true},
        {"box over the corner", [](Screen& s) { s.FillBox(600.0f, 450.0f, 900.0f, 900.0f, 15); }, true},
        {"point", [](Screen& s) { s.PlotPoint(639.0f, 479.0f, 15); }, true},
        {"circle", [](Screen& s) { s.DrawCircle(320.0f, 240.0f, 50.0f, 15); }, true},
        {"circle cut by the edge", [](Screen& s) { s.DrawCircle(10.0f, 10.0f, 30.0f, 15); }, false},
        {"text",
         [](Screen& s) {
             s.SetTextCursor(3, 70);
             s.PrintText("WIND 12 and more", true);
         },
         false},
        {"number",
         [](Screen& s) {
             s.SetTextCursor(30, 1);
             s.PrintNumber(-42.5f);
         },
         false},
        {"flood fill",
         [](Screen& s) {
             s.DrawBox(100.0f, 100.0f, 200.0f, 150.0f, 4);
             // Drops the box of the outline, so that what is taken later comes from the fill
             // alone. The outline still counts as changed, so the fill's box has to take in
             // 100..200 x 100..150, border included.
             s.TakeDrawnBox();
             s.FloodFill(150.0f, 120.0f, 15, 4);
         },
         false},
        {"block put back elsewhere",
         [&block](Screen& s) {
             s.FillBox(10.0f, 10.0f, 40.0f, 30.0f, 9);
             s.SaveBlock(10.0f, 10.0f, 40.0f, 30.0f, block);
             s.ClearScreen();
             // The clear has just made the box the whole screen; without this call the exact box
             // 300..330 x 200..220 of the restored block would be lost in it.
             s.TakeDrawnBox();
             s.RestoreBlock(300.0f, 200.0f, block);
         },
         true},
    };
    for (const Case& c : cases) {
        Screen screen;
        screen.SetScreenMode(kBattleMode);
        // A mode change marks the whole screen as drawn. Unless that is taken first, the tight
        // cases would all get 0..639 x 0..479.
        screen.TakeDrawnBox();
        std::vector<std::uint8_t> before(screen.Pixels().begin(), screen.Pixels().end());
        c.draw(screen);
        // The drawings that prepare the case come before the copy of the picture they start from.
        const DrawnBox changed = ChangedBox(before, screen);
        const DrawnBox drawn = screen.TakeDrawnBox();
        // Without this a case that drew nothing would pass the looser check below, as an empty box
        // is contained in any other.
        ASSERT_FALSE(changed.Empty()) << c.name;
        if (c.tight) {
            EXPECT_EQ(drawn, changed) << c.name;
        } else {
            EXPECT_TRUE(Contains(drawn, changed)) << c.name;
        }
        EXPECT_TRUE(screen.TakeDrawnBox().Empty()) << c.name << ": taken once, the box is empty";
    }
}

TEST(ScreenDrawnBox, IsTheWholeScreenAfterAClearOrAModeChange) {
    Screen screen;
    EXPECT_EQ(screen.TakeDrawnBox(), (DrawnBox{0, 0, 319, 199}));
    screen.SetScreenMode(kBattleMode);
    EXPECT_EQ(screen.TakeDrawnBox(), (DrawnBox{0, 0, 639, 479}));
    // The point's small box is not taken before the clear, so the clear has to widen a box already
    // begun to the whole screen.
    screen.PlotPoint(5.0f, 5.0f, 1);
    screen.ClearScreen();
    EXPECT_EQ(screen.TakeDrawnBox(), (DrawnBox{0, 0, 639, 479}));
}

TEST(ScreenDrawnBox, GrowsOverSeveralDrawingsAndIgnoresThoseOffTheScreen) {
    Screen screen;
    screen.SetScreenMode(kBattleMode);
    screen.TakeDrawnBox();
    // Column -5 and columns 700..900 are outside 0..639. Neither drawing may leave a trace in the
    // box, not even one cut to the screen's edge.
    screen.PlotPoint(-5.0f, 7.0f, 15);
    screen.DrawLine(700.0f, 10.0f, 900.0f, 20.0f, 15);
    EXPECT_TRUE(screen.TakeDrawnBox().Empty());
    screen.PlotPoint(100.0f, 50.0f, 15);
    screen.PlotPoint(20.0f, 400.0f, 15);
    // Left and bottom come from the second point, top and right from the first: the edges grow
    // independently of each other.
    EXPECT_EQ(screen.TakeDrawnBox(), (DrawnBox{20, 50, 100, 400}));
}

}  // namespace
}  // namespace quadrake
