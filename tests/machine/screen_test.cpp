/*
 * Draws on a Screen and compares the pixels it then holds with expected sets of (column, row)
 * pairs, which are written out, built by simple loops or taken from another drawing. A new Screen
 * is in the 320x200 menu mode without a window, so coordinates are pixels until SetWorldWindow is
 * called. A mode change removes the window, so tests that need both set the mode first. Lit and
 * PixelsOf read the picture back, while Rectangle, Shifted and OnScreen build expectations. LineOf
 * clears the screen before it draws, so an earlier picture has to be kept as a set.
 */
#include "machine/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace quadrake {
namespace {

using Pixel = std::pair<int, int>;  // column, row

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Finite, unlike the two above, so a line may end here and still be drawn. The difference of two
// such coordinates of opposite sign overflows a float, which makes them a hard case for clipping.
constexpr float kMaxFloat = std::numeric_limits<float>::max();

// The pixels of the given colour.
std::set<Pixel> PixelsOf(const Screen& screen, int colour) {
    std::set<Pixel> found;
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            if (screen.Pixel(x, y) == colour) {
                found.insert({x, y});
            }
        }
    }
    return found;
}

// Counts in the flat pixel array without building a set, which suits the tests that fill the whole
// screen.
std::size_t CountOf(const Screen& screen, int colour) {
    return static_cast<std::size_t>(std::count(screen.Pixels().begin(), screen.Pixels().end(), colour));
}

// Lit means any colour but 0, the colour of a cleared screen. A drawing in colour 0 would go
// unseen here, so the tests that use this draw in other colours.
std::set<Pixel> Lit(const Screen& screen) {
    std::set<Pixel> lit;
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            if (screen.Pixel(x, y) != 0) {
                lit.insert({x, y});
            }
        }
    }
    return lit;
}

// The result may lie off the screen, even at negative coordinates; callers cut it with OnScreen
// where that matters.
std::set<Pixel> Shifted(const std::set<Pixel>& pixels, int dx, int dy) {
    std::set<Pixel> moved;
    for (const auto& [x, y] : pixels) {
        moved.insert({x + dx, y + dy});
    }
    return moved;
}

std::set<Pixel> OnScreen(const std::set<Pixel>& pixels, const Screen& screen) {
    std::set<Pixel> kept;
    for (const auto& [x, y] : pixels) {
        if (x >= 0 && x < screen.Width() && y >= 0 && y < screen.Height()) {
            kept.insert({x, y});
        }
    }
    return kept;
}

// Both corners are included: 10, 20, 30, 45 gives 21 x 26 pixels. The corners must be in order
// here, unlike those given to the screen's own boxes, because the loops find nothing when right <
// left or bottom < top.
std::set<Pixel> Rectangle(int left, int top, int right, int bottom, bool outlineOnly = false) {
    std::set<Pixel> pixels;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (!outlineOnly || x == left || x == right || y == top || y == bottom) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

// Draws in colour 1 on a cleared screen, through whatever window is in force, and leaves the line
// there. The set returned is a copy, so it outlives the next clear.
std::set<Pixel> LineOf(Screen& screen, int x1, int y1, int x2, int y2) {
    screen.ClearScreen();
    screen.DrawLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                    static_cast<float>(y2), 1);
    return Lit(screen);
}

// --- Modes ----------------------------------------------------------------------------------

TEST(ScreenMode, StartsInTheMenuModeCleared) {
    const Screen screen;
    EXPECT_EQ(screen.Mode(), kMenuMode);
    EXPECT_EQ(screen.Width(), 320);
    EXPECT_EQ(screen.Height(), 200);
    EXPECT_EQ(screen.Pixels().size(), 320u * 200u);
    EXPECT_TRUE(Lit(screen).empty());
    EXPECT_EQ(screen.Palette().size(), 256u);
}

TEST(ScreenMode, SwitchingClearsRemovesTheWindowAndHomesTheCursor) {
    Screen screen;
    screen.SetWorldWindow(-17, -8, 39, 19, false);
    // The box is in world units here and covers visible pixels, so the empty screen expected after
    // the switch shows a real clear.
    screen.FillBox(0, 0, 10, 10, 4);
    screen.SetTextCursor(5, 7);
    screen.SetScreenMode(kBattleMode);
    EXPECT_EQ(screen.Width(), 640);
    EXPECT_EQ(screen.Height(), 480);
    EXPECT_EQ(screen.Pixels().size(), 640u * 480u);
    EXPECT_EQ(screen.Palette().size(), 16u);
    EXPECT_TRUE(Lit(screen).empty());
    EXPECT_EQ(screen.TextRow(), 1);
    EXPECT_EQ(screen.TextColumn(), 1);
    // Had the old window survived, this point would land at ((5 + 17) x 639 / 56, (19 - 7) x 479 /
    // 27), which is pixel (251, 213).
    screen.PlotPoint(5, 7, 2);  // pixel coordinates again
    EXPECT_EQ(Lit(screen), (std::set<Pixel>{{5, 7}}));
}

TEST(ScreenMode, AnUnknownModeChangesNothing) {
    Screen screen;
    // Drawn before the refused mode, so the test also shows that the refusal does not clear the
    // picture.
    screen.PlotPoint(3, 4, 9);
    screen.SetScreenMode(7);
    EXPECT_EQ(screen.Mode(), kMenuMode);
    EXPECT_EQ(screen.Pixel(3, 4), 9);
}

TEST(ScreenMode, ClearScreenBlanksEveryPixel) {
    Screen screen;
    screen.FillBox(0, 0, 319, 199, 200);
    screen.ClearScreen();
    EXPECT_TRUE(Lit(screen).empty());
}

TEST(ScreenColour, NumbersAreCutToTheColoursOfTheMode) {
    Screen screen;
    // The menu mode keeps the low 8 bits: 311 becomes 55 and -1 becomes 255.
    screen.PlotPoint(0, 0, 256 + 55);
    screen.PlotPoint(1, 0, -1);
    EXPECT_EQ(screen.Pixel(0, 0), 55);
    EXPECT_EQ(screen.Pixel(1, 0), 255);
    screen.SetScreenMode(kBattleMode);
    // The battle mode has 16 colours and keeps the low 4 bits: 17 becomes 1, -1 becomes 15, and 14
    // stays as it is.
    screen.PlotPoint(0, 0, 17);
    screen.PlotPoint(1, 0, -1);
    screen.PlotPoint(2, 0, 14);
    EXPECT_EQ(screen.Pixel(0, 0), 1);
    EXPECT_EQ(screen.Pixel(1, 0), 15);
    EXPECT_EQ(screen.Pixel(2, 0), 14);
}

// --- World window -----------------------------------------------------------------------------

TEST(WorldWindow, MenuWindowMapsEveryIntegerPointToThePixelOfTheSameNumbers) {
    Screen screen;
    screen.SetWorldWindow(0, 0, 319, 199, true);
    // Runs from 1 to 255 and is never 0, so a pixel that no point reached is counted as wrong.
    // Neighbours differ by 7 across and 3 down before the wrap, so a picture shifted by one pixel
    // is noticed too.
    const auto colourOf = [](int x, int y) { return (x * 7 + y * 3) % 255 + 1; };
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            screen.PlotPoint(static_cast<float>(x), static_cast<float>(y), colourOf(x, y));
        }
    }
    // Wrong pixels are counted and checked once, as a broken mapping would otherwise report
    // thousands of failures.
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            wrong += screen.Pixel(x, y) != colourOf(x, y);
        }
    }
    EXPECT_EQ(wrong, 0);
}

struct MappedPoint {
    float x, y;
    Pixel pixel;
};

// The battle window: 639 / 56 pixels per unit across, 479 / 27 up; the origin is at
// 17 x 639 / 56 = 193.98 and (19 - 0) x 479 / 27 = 337.07.
TEST(WorldWindow, BattleWindowHasYUpwards) {
    // The four corners of the window must land on the outermost pixels, not one beyond them, which
    // is why the scale is 639 and 479 and not 640 and 480. The origin tests rounding: 193.98 goes
    // to 194 and 337.07 to 337.
    const MappedPoint cases[] = {
        {-17, 19, {0, 0}}, {39, 19, {639, 0}}, {-17, -8, {0, 479}}, {39, -8, {639, 479}}, {0, 0, {194, 337}},
    };
    Screen screen;
    screen.SetScreenMode(kBattleMode);
    screen.SetWorldWindow(-17, -8, 39, 19, false);
    for (const MappedPoint& c : cases) {
        screen.ClearScreen();
        screen.PlotPoint(c.x, c.y, 15);
        EXPECT_EQ(Lit(screen), std::set<Pixel>{c.pixel}) << c.x << ", " << c.y;
    }
}

TEST(WorldWindow, CornersMayBeGivenInEitherOrder) {
    Screen screen;
    screen.SetWorldWindow(319, 199, 0, 0, true);
    screen.PlotPoint(10, 20, 5);
    EXPECT_EQ(Lit(screen), (std::set<Pixel>{{10, 20}}));
}

TEST(WorldWindow, YDownPutsTheSmallerYAtTheTop) {
    Screen screen;
    // In a window one unit wide and high, the points (0, 0) and (1, 1) are opposite corners of the
    // screen, so the direction of y shows at once.
    screen.SetWorldWindow(0, 0, 1, 1, true);
    screen.PlotPoint(0, 0, 1);
    screen.PlotPoint(1, 1, 2);
    EXPECT_EQ(screen.Pixel(0, 0), 1);
    EXPECT_EQ(screen.Pixel(319, 199), 2);
    screen.ClearScreen();
    screen.SetWorldWindow(0, 0, 1, 1, false);
    screen.PlotPoint(0, 0, 1);
    screen.PlotPoint(1, 1, 2);
    EXPECT_EQ(screen.Pixel(0, 199), 1);
    EXPECT_EQ(screen.Pixel(319, 0), 2);
}

TEST(WorldWindow, AWindowWithoutAreaKeepsTheMappingInForce) {
    Screen screen;
    screen.SetWorldWindow(0, 0, 1, 1, true);
    // This window has no width and the next one has a corner that is not a number. Both must leave
    // the 0..1 window in force, where (1, 1) is the last pixel; with no window it would be pixel
    // (1, 1).
    screen.SetWorldWindow(5, 0, 5, 10, true);
    screen.SetWorldWindow(0, kNaN, 10, 10, true);
    screen.PlotPoint(1, 1, 3);
    EXPECT_EQ(screen.Pixel(319, 199), 3);
}

TEST(WorldWindow, WithoutAWindowCoordinatesRoundToTheNearestPixelTiesToEven) {
    Screen screen;
    // Both halves go to the even neighbour, 2.5 down to 2 and 3.5 up to 4. The second point lies
    // just beside a half in each direction, so it goes to the nearer pixel, (10, 21).
    screen.PlotPoint(2.5f, 3.5f, 1);
    screen.PlotPoint(10.49f, 20.51f, 2);
    EXPECT_EQ(screen.Pixel(2, 4), 1);
    EXPECT_EQ(screen.Pixel(10, 21), 2);
    EXPECT_EQ(Lit(screen).size(), 2u);
}

// --- Points -----------------------------------------------------------------------------------

TEST(PlotPoint, PointsOffTheScreenOrNotNumbersDrawNothing) {
    Screen screen;
    // The first four are exactly one pixel past each edge, where an inclusive comparison with the
    // width or height would go wrong; the rest cannot be turned into a pixel number at all.
    const std::pair<float, float> points[] = {{-1, 0},   {320, 0},  {0, -1},   {0, 200},
                                              {kNaN, 5}, {5, kNaN}, {kInf, 5}, {-kMaxFloat, kMaxFloat}};
    for (const auto& [x, y] : points) {
        screen.PlotPoint(x, y, 7);
    }
    EXPECT_TRUE(Lit(screen).empty());
    // The last pixel of the screen still takes a point, so the empty screen above is not due to a
    // limit drawn too tight.
    screen.PlotPoint(319, 199, 7);
    EXPECT_EQ(Lit(screen), (std::set<Pixel>{{319, 199}}));
}

// --- Lines ------------------------------------------------------------------------------------

// Lines from the centre in all eight octants and along the axes and diagonals.
class LineDirectionTest : public ::testing::TestWithParam<Pixel> {};

TEST_P(LineDirectionTest, IsOnePixelPerStepNearestTheTrueLineWithBothEnds) {
    const auto [dx, dy] = GetParam();
    Screen screen;
    // The longest reach in the cases is 37 pixels, so from the centre no line touches an edge and
    // clipping plays no part.
    const int x0 = 160;
    const int y0 = 100;
    const std::set<Pixel> line = LineOf(screen, x0, y0, x0 + dx, y0 + dy);
    // The longer of the two distances sets the number of steps: (37, 11) takes 37 steps and so has
    // 38 pixels, both ends counted.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    EXPECT_TRUE(line.contains({x0, y0}));
    EXPECT_TRUE(line.contains({x0 + dx, y0 + dy}));
    EXPECT_EQ(line.size(), static_cast<std::size_t>(steps + 1));
    const bool steep = std::abs(dy) > std::abs(dx);
    std::set<int> along;
    for (const auto& [x, y] : line) {
        // Distance from the true line, measured across the major axis, is at most half a pixel.
        const double t = steep ? double(y - y0) / dy : double(x - x0) / dx;
        const double across = steep ? x - (x0 + t * dx) : y - (y0 + t * dy);
        EXPECT_LE(std::fabs(across), 0.5) << x << ", " << y;
        EXPECT_GE(t, 0.0);
        EXPECT_LE(t, 1.0);
        along.insert(steep ? y : x);
    }
    EXPECT_EQ(along.size(), line.size());                       // exactly one pixel per step
    EXPECT_EQ(LineOf(screen, x0 + dx, y0 + dy, x0, y0), line);  // same pixels either way round
}

// The last pair matters for halves: one column along, the line to (2, -1) is exactly half a pixel
// up, so the limit of 0.5 in the test has to be inclusive.
INSTANTIATE_TEST_SUITE_P(AllOctants, LineDirectionTest,
                         ::testing::Values(Pixel{37, 0}, Pixel{37, 11}, Pixel{37, 37}, Pixel{11, 37},
                                           Pixel{0, 37}, Pixel{-11, 37}, Pixel{-37, 37}, Pixel{-37, 11},
                                           Pixel{-37, 0}, Pixel{-37, -11}, Pixel{-37, -37}, Pixel{-11, -37},
                                           Pixel{0, -37}, Pixel{11, -37}, Pixel{37, -37}, Pixel{37, -11},
                                           Pixel{6, 4}, Pixel{2, -1}));

// Where the true line passes exactly halfway between two pixels, the pixel farther from the
// first end is taken, the first end being the left one (the top one for a steep line) whichever
// way round the line is drawn.
TEST(DrawLine, HalvesGoAwayFromTheLeftOrTopEnd) {
    struct Case {
        const char* what;
        Pixel a, b;
        std::set<Pixel> pixels;
    };
    // In the first case the true line is 0.5, 1 and 1.5 rows down at columns 1, 2 and 3, and the
    // halves go on to rows 1 and 2. The second mirrors it upwards: 1.5 goes to row 1, away from
    // the start at row 2, so this is not plain rounding up.
    const Case cases[] = {
        {"down to the right", {0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"up to the right", {0, 2}, {4, 0}, {{0, 2}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}},
        {"steep, down to the right", {0, 0}, {2, 4}, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        {"steep, down to the left", {2, 0}, {0, 4}, {{2, 0}, {1, 1}, {1, 2}, {0, 3}, {0, 4}}},
        // A sixth of a pixel a step: only the middle step falls on a half.
        {"gently down to the right",
         {10, 10},
         {16, 11},
         {{10, 10}, {11, 10}, {12, 10}, {13, 11}, {14, 11}, {15, 11}, {16, 11}}},
    };
    Screen screen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LineOf(screen, c.a.first, c.a.second, c.b.first, c.b.second), c.pixels);
        // The ends are swapped but the pixels expected are not. Rounding away from whichever end
        // is given first would move the pixels at the halves.
        EXPECT_EQ(LineOf(screen, c.b.first, c.b.second, c.a.first, c.a.second), c.pixels);
    }
}

TEST(DrawLine, AZeroLengthLineIsOnePixel) {
    Screen screen;
    EXPECT_EQ(LineOf(screen, 40, 50, 40, 50), (std::set<Pixel>{{40, 50}}));
}

struct ClipCase {
    const char* edge;
    Pixel from, to;  // the line as drawn, partly off the screen
    int dx, dy;      // a shift that brings the whole line onto the 640x480 screen
};

// GoogleTest finds this by its name and signature, and prints the edge in failure messages in
// place of the bytes of the struct.
void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.edge; }

// A clipped line shows exactly the on-screen part of the same line drawn whole: drawing it moved
// onto the screen and moving it back gives the reference.
class LineClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(LineClipTest, ShowsTheOnScreenPartOfTheWholeLine) {
    const ClipCase& c = GetParam();
    Screen screen;
    screen.SetScreenMode(kBattleMode);
    // For "left" the line is drawn from (50, 20) to (450, 133), wholly on the screen, and its
    // pixels are moved back by 200 columns. The reference thus keeps the rounding of the full
    // line, which a line started afresh at the edge could miss.
    const std::set<Pixel> whole = Shifted(
        LineOf(screen, c.from.first + c.dx, c.from.second + c.dy, c.to.first + c.dx, c.to.second + c.dy),
        -c.dx, -c.dy);
    const std::set<Pixel> clipped = LineOf(screen, c.from.first, c.from.second, c.to.first, c.to.second);
    // Two empty sets would compare equal, so a case whose line misses the screen must fail here.
    EXPECT_FALSE(clipped.empty());
    EXPECT_EQ(clipped, OnScreen(whole, screen));
}

// "corner" crosses two edges: it enters on the left near row 466 and leaves at the bottom near
// column 15. The edge also becomes the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllEdges, LineClipTest,
                         ::testing::Values(ClipCase{"left", {-150, 20}, {250, 133}, 200, 0},
                                           ClipCase{"right", {500, 30}, {800, 97}, -200, 0},
                                           ClipCase{"top", {100, -120}, {171, 200}, 0, 150},
                                           ClipCase{"bottom", {300, 400}, {211, 600}, 0, -150},
                                           ClipCase{"both", {-20, -30}, {600, 440}, 20, 30},
                                           ClipCase{"corner", {-30, 440}, {40, 500}, 100, -100}),
                         [](const ::testing::TestParamInfo<ClipCase>& info) { return info.param.edge; });

TEST(DrawLine, LinesWhollyOffTheScreenDrawNothing) {
    Screen screen;
    // Each line lies beyond a different edge: left, right, top, bottom. Three of them come within
    // one pixel of the screen, at column -1, column 320 and row -1, and the last starts on row
    // 200.
    screen.DrawLine(-10, -10, -1, 300, 1);
    screen.DrawLine(320, 0, 400, 199, 1);
    screen.DrawLine(0, -5, 319, -1, 1);
    screen.DrawLine(0, 200, 319, 250, 1);
    EXPECT_TRUE(Lit(screen).empty());
}

TEST(DrawLine, AnEndFarOffTheScreenKeepsTheLinesDirection) {
    Screen screen;
    screen.DrawLine(100, 50, 1e30f, 50, 1);
    EXPECT_EQ(Lit(screen), OnScreen(Rectangle(100, 50, 400, 50), screen));

    std::set<Pixel> diagonal;
    // From (160, 100) the diagonal meets the bottom edge first, at (259, 199), so it has 100
    // pixels.
    for (int i = 0; i < 100; ++i) {
        diagonal.insert({160 + i, 100 + i});
    }
    screen.ClearScreen();
    screen.DrawLine(160, 100, 1e30f, 1e30f, 2);
    EXPECT_EQ(Lit(screen), diagonal);
    screen.ClearScreen();
    screen.DrawLine(-kMaxFloat, -kMaxFloat, 160, 100, 2);
    // Now the far end is at the top left. The visible part runs from (60, 0) to the near end (160,
    // 100), one pixel more than the shifted diagonal holds.
    diagonal = Shifted(diagonal, -100, -100);
    diagonal.insert({160, 100});
    EXPECT_EQ(Lit(screen), diagonal);

    // Steps of a third never fall on a half, so a tiny error in slope from the far end cannot tip
    // a pixel to the other side. The set is taken before the clear and serves as the reference.
    const std::set<Pixel> third = LineOf(screen, 10, 20, 3010, 1020);  // slope 1/3, no ties
    screen.ClearScreen();
    screen.DrawLine(10, 20, 3e20f, 1e20f, 1);
    EXPECT_EQ(Lit(screen), third);
}

// Both ends far beyond the screen, one some 10^8 pixels away and the other 10^16: the far one is
// brought in first, along the line from the other, and the part on the screen is the line's own.
// The ends lie exactly on the lines x = 3 y and y = 3 x through the top-left pixel.
TEST(DrawLine, ALineWithTwoFarEndsShowsItsPartOnTheScreen) {
    Screen screen;
    screen.SetScreenMode(kBattleMode);
    std::set<Pixel> flat;
    std::set<Pixel> steep;
    for (int i = 0; i < 640; ++i) {
        flat.insert({i, (i + 1) / 3});  // i / 3 to the nearest whole number: never a half
        if (i < 480) steep.insert({(i + 1) / 3, i});
    }
    // Powers of two, so that three times either value is still exact in a float and the ends lie
    // truly on the lines.
    const float near = std::ldexp(1.0f, 26);
    const float far = std::ldexp(1.0f, 52);
    for (const auto& [ax, ay, bx, by, pixels] : {std::tuple{-3 * near, -near, 3 * far, far, flat},
                                                 std::tuple{-near, -3 * near, far, 3 * far, steep}}) {
        screen.ClearScreen();
        screen.DrawLine(ax, ay, bx, by, 1);
        EXPECT_EQ(Lit(screen), pixels);
        screen.ClearScreen();
        // The nearer end comes second here, so the choice of which end to bring in first has to
        // depend on distance, not on the order of the arguments.
        screen.DrawLine(bx, by, ax, ay, 1);
        EXPECT_EQ(Lit(screen), pixels);
    }
}

TEST(DrawLine, LevelAndUprightLinesWithBothEndsFarAwayAreExact) {
    Screen screen;
    screen.DrawLine(-3e30f, 70, kMaxFloat, 70, 3);
    EXPECT_EQ(Lit(screen), Rectangle(0, 70, 319, 70));

    screen.SetScreenMode(kBattleMode);
    screen.SetWorldWindow(-17, -8, 39, 19, false);
    // World x 0 is column 194. The line must stay in that column over all 480 rows, although its
    // ends are far outside the window.
    screen.DrawLine(0, -1e35f, 0, 1e35f, 4);
    EXPECT_EQ(Lit(screen), Rectangle(194, 0, 194, 479));
}

TEST(DrawLine, FarLinesPassingBesideTheScreenDrawNothing) {
    Screen screen;
    screen.DrawLine(1e30f, -1e30f, 1e30f, 1e30f, 1);     // both ends far to the right
    screen.DrawLine(-1e30f, -5, 1e30f, -5, 1);           // level, above the screen
    screen.DrawLine(-1e30f, 1e30f, -kMaxFloat, 0, 1);    // far to the left
    screen.DrawLine(-100, 0, 1e30f, -1e30f, 1);          // from beside the top-left corner, away upwards
    screen.DrawLine(500, 250, kMaxFloat, kMaxFloat, 1);  // from beside the bottom-right corner, away
    EXPECT_TRUE(Lit(screen).empty());
}

TEST(DrawLine, EndsThatAreNotFiniteNumbersDrawNothing) {
    Screen screen;
    // Each call spoils a different coordinate or sign. An infinite end is refused, while a huge
    // finite one such as 1e30 is drawn, because only the latter still gives the line a direction.
    screen.DrawLine(kNaN, 10, 100, 100, 1);
    screen.DrawLine(10, 10, 100, kNaN, 1);
    screen.DrawLine(10, 10, kInf, 10, 1);
    screen.DrawLine(-kInf, 10, 10, 10, 1);
    EXPECT_TRUE(Lit(screen).empty());
}

// --- Boxes ------------------------------------------------------------------------------------

TEST(DrawBox, DrawsTheOutlineOnlyWithCornersInAnyOrder) {
    Screen screen;
    screen.DrawBox(10, 20, 30, 45, 6);
    EXPECT_EQ(Lit(screen), Rectangle(10, 20, 30, 45, true));
    screen.ClearScreen();
    // The top-right corner comes first here, then the bottom-left, so x and y must be put in order
    // separately.
    screen.DrawBox(30, 20, 10, 45, 6);
    EXPECT_EQ(Lit(screen), Rectangle(10, 20, 30, 45, true));
}

TEST(DrawBox, IsClippedAtTheEdge) {
    Screen screen;
    screen.DrawBox(-10, -10, 5, 5, 6);  // only the right and bottom sides are on the screen
    EXPECT_EQ(Lit(screen), OnScreen(Rectangle(-10, -10, 5, 5, true), screen));
    // Six pixels on column 5 and six on row 5, with (5, 5) shared. Sides drawn along the screen's
    // edge, as if the box had been cut to it, would add more.
    EXPECT_EQ(Lit(screen).size(), 11u);
    screen.ClearScreen();
    screen.DrawBox(-1e30f, -1e30f, 1e30f, 1e30f, 6);  // all four sides off the screen
    screen.DrawBox(kNaN, 0, 10, 10, 6);
    EXPECT_TRUE(Lit(screen).empty());
}

TEST(FillBox, FillsTheRectangleOutlineIncluded) {
    Screen screen;
    screen.FillBox(30, 45, 10, 20, 6);
    EXPECT_EQ(Lit(screen), Rectangle(10, 20, 30, 45, false));
}

TEST(FillBox, IsClippedAtTheEdge) {
    Screen screen;
    screen.FillBox(300, 190, 400, 300, 6);
    EXPECT_EQ(Lit(screen), Rectangle(300, 190, 319, 199, false));
    // The same corners that leave DrawBox with nothing to show cover the whole screen when filled,
    // since the inside is visible even though the sides are not.
    screen.FillBox(-1e30f, -1e30f, 1e30f, 1e30f, 7);
    EXPECT_EQ(CountOf(screen, 7), 320u * 200u);
    screen.FillBox(0, 0, kNaN, 10, 8);
    EXPECT_TRUE(PixelsOf(screen, 8).empty());
}

// --- Circles ----------------------------------------------------------------------------------

TEST(DrawCircle, IsSymmetricAndNearTheTrueRadius) {
    for (const int radius : {1, 2, 5, 20, 63}) {
        Screen screen;
        screen.SetScreenMode(kBattleMode);
        const int cx = 300;
        const int cy = 240;
        screen.DrawCircle(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(radius), 3);
        const std::set<Pixel> ring = Lit(screen);
        EXPECT_TRUE(ring.contains({cx + radius, cy}) && ring.contains({cx - radius, cy}));
        EXPECT_TRUE(ring.contains({cx, cy + radius}) && ring.contains({cx, cy - radius}));
        EXPECT_FALSE(ring.contains({cx, cy}));
        for (const auto& [x, y] : ring) {
            const int dx = x - cx;
            const int dy = y - cy;
            // Flipping x, flipping y and swapping the two generate all eight symmetries. As each
            // pixel of the ring is tested, these three mirrors are enough.
            for (const Pixel& mirror : {Pixel{-dx, dy}, Pixel{dx, -dy}, Pixel{dy, dx}}) {
                EXPECT_TRUE(ring.contains({cx + mirror.first, cy + mirror.second})) << radius;
            }
            EXPECT_LE(std::fabs(std::hypot(dx, dy) - radius), 0.5) << radius << ": " << dx << ", " << dy;
        }
        // Every column in the circle's width holds pixels of it, as does every row: no gaps.
        std::set<int> columns;
        std::set<int> rows;
        for (const auto& [x, y] : ring) {
            columns.insert(x);
            rows.insert(y);
        }
        // A radius of 5 spans offsets -5 to 5, which is 11 columns and 11 rows.
        EXPECT_EQ(columns.size(), static_cast<std::size_t>(2 * radius + 1));
        EXPECT_EQ(rows.size(), static_cast<std::size_t>(2 * radius + 1));
    }
}

TEST(DrawCircle, RadiusUsesTheHorizontalScaleAndIsRoundInPixels) {
    Screen screen;
    screen.SetScreenMode(kBattleMode);
    screen.SetWorldWindow(-17, -8, 39, 19, false);
    screen.DrawCircle(0, 0, 1, 4);  // 639 / 56 = 11.41 pixels
    const std::set<Pixel> ring = Lit(screen);
    EXPECT_TRUE(ring.contains({194 + 11, 337}) && ring.contains({194 - 11, 337}));
    // The vertical scale, 479 / 27 = 17.74 pixels a unit, would put these points 18 rows away.
    // They are 11 away, as across, so the circle stays round on the screen.
    EXPECT_TRUE(ring.contains({194, 337 + 11}) && ring.contains({194, 337 - 11}));
    EXPECT_FALSE(ring.contains({194 + 12, 337}));
}

TEST(DrawCircle, ZeroRadiusIsThePixelOfTheCentreNegativeIsNothing) {
    Screen screen;
    screen.DrawCircle(50, 60, 0, 4);
    EXPECT_EQ(Lit(screen), (std::set<Pixel>{{50, 60}}));
    screen.ClearScreen();
    // A radius below 0 or not finite, or a centre that is not a number, draws nothing, whereas
    // radius 0 above still gives one pixel.
    screen.DrawCircle(50, 60, -3, 4);
    screen.DrawCircle(50, 60, kNaN, 4);
    screen.DrawCircle(kNaN, 60, 3, 4);
    screen.DrawCircle(50, 60, kInf, 4);
    EXPECT_TRUE(Lit(screen).empty());
}

TEST(DrawCircle, IsClippedAtTheEdge) {
    Screen screen;
    screen.DrawCircle(0, 0, 10, 4);
    const std::set<Pixel> ring = Lit(screen);
    EXPECT_TRUE(ring.contains({10, 0}) && ring.contains({0, 10}));
    // The centre is pixel (0, 0), so x and y are already the offsets from it.
    for (const auto& [x, y] : ring) {
        EXPECT_LE(std::fabs(std::hypot(x, y) - 10), 0.5);
    }
}

TEST(DrawCircle, AHugeCircleThroughTheScreenDrawsItsArc) {
    Screen screen;
    screen.DrawCircle(1e6f + 160, 100, 1e6f, 4);  // its leftmost point is (160, 100)
    const std::set<Pixel> arc = Lit(screen);
    EXPECT_TRUE(arc.contains({160, 100}));
    // At 100 rows from the centre's row the arc has moved only 100 x 100 / (2 x 10^6) = 0.005
    // pixels to the right, so it is nearly an upright line over all 200 rows.
    EXPECT_EQ(arc.size(), 200u);  // one pixel in each row, all in columns 160 and 161
    for (const auto& [x, y] : arc) {
        EXPECT_TRUE(x == 160 || x == 161);
    }
}

TEST(DrawCircle, ACircleBeyondThePixelRangeIsNotDrawn) {
    Screen screen;
    screen.DrawCircle(33554432, 100, 16777216, 4);  // 2^25 and 2^24: its left end is at 2^24
    screen.DrawCircle(160, 100, 1e30f, 4);
    EXPECT_TRUE(Lit(screen).empty());
}

// --- Flood fill -------------------------------------------------------------------------------

TEST(FloodFill, FillsTheRegionInsideTheBorder) {
    Screen screen;
    screen.DrawBox(10, 10, 50, 40, 4);
    screen.FloodFill(30, 30, 2, 4);
    EXPECT_EQ(PixelsOf(screen, 2), Rectangle(11, 11, 49, 39, false));
    EXPECT_EQ(PixelsOf(screen, 4), Rectangle(10, 10, 50, 40, true));
    // The total is that of the full rectangle, so no paint leaked outside the border.
    EXPECT_EQ(Lit(screen).size(), Rectangle(10, 10, 50, 40, false).size());
}

TEST(FloodFill, PaintsOverEveryColourButTheBorderEvenThePaintColour) {
    Screen screen;
    screen.DrawBox(10, 10, 50, 40, 4);
    screen.PlotPoint(20, 20, 2);         // already of the paint colour
    screen.DrawLine(12, 15, 48, 15, 2);  // a line of the paint colour across the region
    // A third colour inside the region: only the border colour, 4, stops the fill, so this pixel
    // must end up as 2 like the rest.
    screen.PlotPoint(30, 30, 9);
    screen.FloodFill(30, 35, 2, 4);
    EXPECT_EQ(PixelsOf(screen, 2), Rectangle(11, 11, 49, 39, false));
}

TEST(FloodFill, FillsTheWholeScreen) {
    Screen screen;
    screen.SetScreenMode(kBattleMode);
    screen.FloodFill(320, 240, 5, 15);
    EXPECT_EQ(CountOf(screen, 5), 640u * 480u);
    // All pixels have the paint colour before this starts, so the fill cannot tell by colour which
    // ones it has already visited.
    screen.FloodFill(0, 0, 5, 15);  // paint over paint: every pixel again, and it ends
    EXPECT_EQ(CountOf(screen, 5), 640u * 480u);
}

TEST(FloodFill, SpreadsOnlyToTheFourNeighbours) {
    Screen screen;
    screen.DrawLine(0, 0, 199, 199, 4);  // a diagonal: closed for a 4-connected fill
    screen.FloodFill(100, 10, 2, 4);
    // This pixel and (100, 101) touch only at a corner, on opposite sides of the diagonal. A fill
    // that also stepped diagonally would slip between (100, 100) and (101, 101) and reach the
    // other half.
    EXPECT_EQ(screen.Pixel(101, 100), 2);
    EXPECT_EQ(screen.Pixel(100, 101), 0);
    EXPECT_EQ(screen.Pixel(10, 100), 0);
}

TEST(FloodFill, StartingOnTheBorderOrOffTheScreenDoesNothing) {
    Screen screen;
    screen.DrawBox(10, 10, 50, 40, 4);
    // Column 10 is the left side of the box, so the start itself has the border colour.
    screen.FloodFill(10, 20, 2, 4);
    screen.FloodFill(-1, 20, 2, 4);
    screen.FloodFill(kNaN, 20, 2, 4);
    EXPECT_TRUE(PixelsOf(screen, 2).empty());
}

TEST(FloodFill, TheMissileHeadIsAFilledDisc) {
    Screen screen;
    screen.DrawCircle(100, 100, 2, 12);
    const std::set<Pixel> ring = Lit(screen);
    // Paint and border have the same colour, so the ring stops the fill and then merges with it.
    // With 12 pixels in the ring and 9 inside, the disc has 21.
    screen.FloodFill(100, 100, 12, 12);
    const std::set<Pixel> disc = Lit(screen);
    EXPECT_EQ(disc.size(), ring.size() + 9);  // the ring and the 3x3 pixels inside it
    EXPECT_TRUE(disc.contains({100, 100}) && disc.contains({101, 101}) && disc.contains({99, 99}));
}

// --- Revision ---------------------------------------------------------------------------------

TEST(ScreenRevision, ChangesWithEveryDrawingCall) {
    const std::vector<std::pair<const char*, std::function<void(Screen&)>>> calls = {
        {"SetScreenMode", [](Screen& s) { s.SetScreenMode(kBattleMode); }},
        {"ClearScreen", [](Screen& s) { s.ClearScreen(); }},
        {"DrawLine", [](Screen& s) { s.DrawLine(0, 0, 5, 5, 1); }},
        {"DrawBox", [](Screen& s) { s.DrawBox(0, 0, 5, 5, 1); }},
        {"FillBox", [](Screen& s) { s.FillBox(0, 0, 5, 5, 1); }},
        {"PlotPoint", [](Screen& s) { s.PlotPoint(1, 1, 1); }},
        {"DrawCircle", [](Screen& s) { s.DrawCircle(9, 9, 3, 1); }},
        {"FloodFill", [](Screen& s) { s.FloodFill(9, 9, 2, 1); }},
        {"RestoreBlock",
         [](Screen& s) {
             // A block has to be saved first, since RestoreBlock needs valid contents in the
             // buffer; 100 words are ample for 4 x 4 pixels.
             std::vector<std::uint16_t> block(100);
             s.SaveBlock(0, 0, 3, 3, block);
             s.RestoreBlock(5, 5, block);
         }},
        {"PrintText", [](Screen& s) { s.PrintText("A", false); }},
        {"PrintNumber", [](Screen& s) { s.PrintNumber(1); }},
    };
    // One screen serves all the calls in turn, so later ones draw in the battle mode over earlier
    // results: the flood fill starts at (9, 9), inside the circle just drawn in its border colour.
    Screen screen;
    for (const auto& [name, call] : calls) {
        const std::uint64_t before = screen.Revision();
        call(screen);
        // Only a difference from the value just before the call is required, not an increase or a
        // step of a given size.
        EXPECT_NE(screen.Revision(), before) << name;
    }
}

}  // namespace
}  // namespace quadrake
