#include "layout/window_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/screen.h"

namespace quadrake {
namespace {

constexpr PixelSize kMenuScreen{320, 200};
constexpr PixelSize kBattleScreen{640, 480};

TEST(PictureRect, IsTheLargestCentredFourByThreeRectangle) {
    struct Case {
        PixelSize area;
        PixelRect picture;
    };
    const std::vector<Case> cases = {
        {{640, 480}, {0, 0, 640, 480}},   {{1400, 1000}, {33, 0, 1333, 1000}},  // wider: bars left and right
        {{1100, 700}, {83, 0, 933, 700}}, {{800, 800}, {0, 100, 800, 600}},  // taller: bars above and below
        {{1281, 960}, {0, 0, 1280, 960}},                                    // one column to spare
        {{1000, 751}, {0, 0, 1000, 750}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PictureRect(c.area), c.picture) << c.area.w << "x" << c.area.h;
    }
}

TEST(PictureRect, ScalesAsThePlayerAsked) {
    struct Case {
        PixelSize area;
        PixelSize screen;
        Scaling scaling;
        PixelRect picture;
    };
    const Scaling integer{.integer = true, .squarePixels = false};
    const Scaling square{.integer = false, .squarePixels = true};
    const Scaling both{.integer = true, .squarePixels = true};
    const std::vector<Case> cases = {
        // Without options both screens fill the largest 4:3 rectangle.
        {{1400, 1000}, kMenuScreen, {}, {33, 0, 1333, 1000}},
        {{1400, 1000}, kBattleScreen, {}, {33, 0, 1333, 1000}},
        // Whole numbers: the battle twice; the menu 4 across and, at 4:3, 5 down (4.8 rounded).
        {{1400, 1000}, kBattleScreen, integer, {60, 20, 1280, 960}},
        {{1400, 1000}, kMenuScreen, integer, {60, 0, 1280, 1000}},
        // 5 down would not fit: 3 across and 4 down (3.6 rounded).
        {{1280, 960}, kMenuScreen, integer, {160, 80, 960, 800}},
        {{1600, 1200}, kMenuScreen, integer, {0, 0, 1600, 1200}},  // 5 and 6: exactly 4:3
        // A window smaller than the screen shows it shrunk.
        {{600, 400}, kBattleScreen, integer, {33, 0, 533, 400}},
        // Square pixels: the menu at 16:10, the battle as before.
        {{1280, 960}, kMenuScreen, square, {0, 80, 1280, 800}},
        {{1400, 1000}, kMenuScreen, square, {0, 62, 1400, 875}},
        {{1400, 1000}, kBattleScreen, square, {33, 0, 1333, 1000}},
        {{1000, 700}, kMenuScreen, both, {20, 50, 960, 600}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PictureRect(c.area, c.screen, c.scaling), c.picture)
            << c.screen.w << "x" << c.screen.h << " in " << c.area.w << "x" << c.area.h << " integer "
            << c.scaling.integer << " square " << c.scaling.squarePixels;
    }
}

TEST(WindowToScreenPixel, FindsThePixelUnderTheWindowPixel) {
    struct Case {
        PixelRect picture;
        PixelSize screen;
        PixelPoint window;
        PixelPoint pixel;
    };
    const PixelRect twice{0, 0, 1280, 960};
    const PixelRect letterboxed{83, 0, 933, 700};  // 2.915625 window pixels across, 3.5 down
    const PixelRect pillared{0, 100, 800, 600};
    const std::vector<Case> cases = {
        {twice, kBattleScreen, {0, 0}, {0, 0}},
        {twice, kBattleScreen, {1, 1}, {0, 0}},
        {twice, kBattleScreen, {2, 3}, {1, 1}},
        {twice, kBattleScreen, {1279, 959}, {639, 479}},
        {letterboxed, kMenuScreen, {83, 0}, {0, 0}},
        {letterboxed, kMenuScreen, {83 + 932, 699}, {319, 199}},
        // The centre of window column 466 lies exactly at the left edge of pixel 160, and the
        // centre of window row 3 exactly at the top of pixel row 1.
        {letterboxed, kMenuScreen, {83 + 466, 3}, {160, 1}},
        {letterboxed, kMenuScreen, {83 + 465, 2}, {159, 0}},
        {letterboxed, kBattleScreen, {83 + 466, 350}, {320, 240}},
        // In the black bars: the nearest pixel on the screen's edge.
        {letterboxed, kMenuScreen, {10, 350}, {0, 100}},
        {letterboxed, kMenuScreen, {1090, 350}, {319, 100}},
        {letterboxed, kMenuScreen, {-5, -5}, {0, 0}},
        {pillared, kBattleScreen, {400, 50}, {320, 0}},
        {pillared, kBattleScreen, {400, 750}, {320, 479}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowToScreenPixel(c.picture, c.screen, c.window), c.pixel)
            << "window " << c.window.x << "," << c.window.y << " screen " << c.screen.w;
    }
}

TEST(ScreenPixelToWindow, LandsOnThePixelItCameFrom) {
    // Wherever the picture is at least as large as the screen, putting the pointer on a pixel
    // and reading it back gives the same pixel, so the game's mouse never shifts by a warp.
    const std::vector<PixelRect> pictures = {
        {0, 0, 640, 480}, {33, 0, 1333, 1000}, {83, 0, 933, 700}, {0, 100, 800, 600}, {0, 0, 1280, 960}};
    for (const PixelSize screen : {kMenuScreen, kBattleScreen}) {
        for (const PixelRect& picture : pictures) {
            for (int y = 0; y < screen.h; ++y) {
                for (int x = 0; x < screen.w; ++x) {
                    const PixelPoint window = ScreenPixelToWindow(picture, screen, {x, y});
                    ASSERT_EQ(WindowToScreenPixel(picture, screen, window), (PixelPoint{x, y}))
                        << "pixel " << x << "," << y << " in " << picture.w << "x" << picture.h;
                }
            }
        }
    }
}

TEST(ScreenPixelToWindow, GivesThePixelCentre) {
    EXPECT_EQ(ScreenPixelToWindow({0, 0, 1280, 960}, kBattleScreen, {0, 0}), (PixelPoint{1, 1}));
    EXPECT_EQ(ScreenPixelToWindow({0, 0, 1280, 960}, kBattleScreen, {639, 479}), (PixelPoint{1279, 959}));
    // Pixel 160 spans window columns 466.5 to 469.4 of the picture; its centre is 467.96.
    EXPECT_EQ(ScreenPixelToWindow({83, 0, 933, 700}, kMenuScreen, {160, 1}), (PixelPoint{83 + 467, 5}));
}

TEST(DriverUnits, TwoAcrossPerPixelInTheMenuMode) {
    EXPECT_EQ(PixelToDriver({319, 199}, kMenuMode).x, 638);
    EXPECT_EQ(PixelToDriver({319, 199}, kMenuMode).y, 199);
    EXPECT_EQ(PixelToDriver({639, 479}, kBattleMode).x, 639);
    EXPECT_EQ(PixelToDriver({639, 479}, kBattleMode).y, 479);
    EXPECT_EQ(DriverToPixel({.x = 301, .y = 7}, kMenuMode), (PixelPoint{150, 7}));
    EXPECT_EQ(DriverToPixel({.x = 639, .y = 7}, kMenuMode), (PixelPoint{319, 7}));
    EXPECT_EQ(DriverToPixel({.x = 301, .y = 7}, kBattleMode), (PixelPoint{301, 7}));
}

TEST(DefaultWindowSize, LargestFourByThreeOrANearlyAsLargeMultipleOf640x480) {
    struct Case {
        PixelSize usable;
        PixelSize window;
    };
    const std::vector<Case> cases = {
        {{1920, 1050}, {1280, 960}},  // room for 1336x1002: twice 640x480 is close enough
        {{3840, 2130}, {2560, 1920}}, {{1400, 1000}, {1269, 952}},  // once 640x480 would waste half the room
        {{1280, 994}, {1261, 946}},   {{640, 480}, {576, 432}},     // smaller than the battle screen
        {{300, 200}, {320, 240}},  // never smaller than the menu screen at 4:3
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultWindowSize(c.usable), c.window) << c.usable.w << "x" << c.usable.h;
    }
}

}  // namespace
}  // namespace quadrake
