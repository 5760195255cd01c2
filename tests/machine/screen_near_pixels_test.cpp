// Points mapped to their pixels once, against the pixel a line of one point sets from the same
// world point: windows whose span divides exactly into halves of a pixel (the ties a product with
// the span's reciprocal can miss by a last place), windows of awkward spans, both directions of y.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "machine/screen.h"

namespace quadrake {
namespace {

struct WindowCase {
    const char* what;
    float x1, y1, x2, y2;
    bool yDown;
    bool halves;  // points on every half pixel rather than at random
};

constexpr WindowCase kWindows[] = {
    // Twice the pixels across: each odd whole number lies on a half pixel.
    {"twice the pixels, halves", 0, 0, 2 * 639, 2 * 479, true, true},
    {"twice the pixels, y up, halves", 0, 0, 2 * 639, 2 * 479, false, true},
    {"ten times the pixels, halves", -3195, -2395, 3195, 2395, false, true},
    {"the battle's view, at random", -17, -8, 39, 19, false, false},
    {"a narrow window, at random", 0.1f, 0.3f, 0.7f, 0.9f, true, false},
    {"a wide window, at random", -1e6f, -3e5f, 7e6f, 9e5f, false, false},
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.what; }

class NearPixelsTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(NearPixelsTest, EachPointHasThePixelALineOfThatPointSets) {
    const WindowCase& c = GetParam();
    Screen screen;
    screen.SetScreenMode(kBattleMode);
    screen.SetWorldWindow(c.x1, c.y1, c.x2, c.y2, c.yDown);
    std::vector<ScreenPoint> points;
    if (c.halves) {
        // Every half pixel across, and down in turn: whole steps of the world at these spans.
        const float xStep = (c.x2 - c.x1) / (2 * 639);
        const float yStep = (c.y2 - c.y1) / (2 * 479);
        for (int i = 0; i <= 2 * 639; ++i)
            points.push_back(
                {c.x1 + static_cast<float>(i) * xStep, c.y1 + static_cast<float>(i % 959) * yStep});
    } else {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(c.x1, c.x2);
        std::uniform_real_distribution<float> up(c.y1, c.y2);
        for (int i = 0; i < 20000; ++i) points.push_back({across(random), up(random)});
    }
    std::vector<Screen::PointPixel> pixels(points.size());
    screen.NearPixels(points, pixels);
    int ties = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ScreenPoint p = points[i];
        const Screen::PointPixel pixel = pixels[i];
        ASSERT_TRUE(pixel.OnScreen()) << c.what << ": point " << i;
        ASSERT_TRUE(pixel.x >= 0 && pixel.x < 640 && pixel.y >= 0 && pixel.y < 480)
            << c.what << ": point " << i;
        ASSERT_EQ(pixel.place, pixel.y * 640 + pixel.x) << c.what << ": point " << i;
        screen.DrawLine(p.x, p.y, p.x, p.y, 1);
        ASSERT_EQ(screen.Pixel(pixel.x, pixel.y), 1) << c.what << ": point " << i << " (" << p.x << ", "
                                                     << p.y << ") mapped to " << pixel.x << ", " << pixel.y;
        Screen::PointPixel room[1];
        Screen::PointLines(screen, std::span(&p, 1), room).Draw(0, 0, 0);
        if (c.halves && i % 2 == 1) ++ties;
    }
    // The screen is clear again: each line of one point set that one pixel only.
    for (const std::uint8_t pixel : screen.Pixels()) ASSERT_EQ(pixel, 0) << c.what;
    if (c.halves) {
        EXPECT_GT(ties, 400) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, NearPixelsTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             std::string name;
                             for (const char* s = info.param.what; *s != '\0'; ++s)
                                 if (std::isalnum(static_cast<unsigned char>(*s))) name += *s;
                             return name;
                         });

TEST(NearPixels, PointsOffTheScreenOrNotNumbersHaveNoPixel) {
    Screen screen;
    screen.SetScreenMode(kBattleMode);
    screen.SetWorldWindow(0, 0, 639, 479, true);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<ScreenPoint> points = {{10, 20}, {nan, 5},        {5, inf},     {3e7f, 1},   {1, -3e7f},
                                             {640, 0}, {-0.5f, 479.5f}, {0.5f, 3.5f}, {638.5f, 2}, {7, 300}};
    std::vector<Screen::PointPixel> pixels(points.size());
    const DrawnBox box = screen.NearPixels(points, pixels);
    const auto pixel = [](int x, int y) {
        return Screen::PointPixel{y * 640 + x, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    };
    EXPECT_EQ(pixels[0], pixel(10, 20));
    for (std::size_t i = 1; i <= 6; ++i) EXPECT_FALSE(pixels[i].OnScreen()) << "point " << i;
    EXPECT_EQ(pixels[7], pixel(0, 4));  // halves to even
    EXPECT_EQ(pixels[8], pixel(638, 2));
    EXPECT_EQ(pixels[9], pixel(7, 300));
    EXPECT_EQ(box, (DrawnBox{0, 2, 638, 300}));
}

}  // namespace
}  // namespace quadrake
