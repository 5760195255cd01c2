// The line stepper against the definition of its pixels, on random lines: every step i of the
// major axis from the left (or top) end, at the offset (2 i minor + major) / (2 major) rounded
// down, divided out afresh at each step, and set when it lies on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "machine/screen.h"

namespace quadrake {
namespace {

void ReferenceLine(std::vector<std::uint8_t>& pixels, int width, int height, std::int64_t x0, std::int64_t y0,
                   std::int64_t x1, std::int64_t y1, std::uint8_t colour) {
    const bool steep = std::llabs(y1 - y0) > std::llabs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const std::int64_t major = x1 - x0;
    const std::int64_t minor = std::llabs(y1 - y0);
    const std::int64_t minorStep = y1 < y0 ? -1 : 1;
    const std::int64_t twoMajor = std::max<std::int64_t>(2 * major, 1);
    for (std::int64_t i = 0; i <= major; ++i) {
        const std::int64_t along = x0 + i;
        const std::int64_t across = y0 + minorStep * ((2 * i * minor + major) / twoMajor);
        const std::int64_t x = steep ? across : along;
        const std::int64_t y = steep ? along : across;
        if (x >= 0 && x < width && y >= 0 && y < height)
            pixels[static_cast<std::size_t>(y * width + x)] = colour;
    }
}

struct EndRange {
    const char* name;
    int from, to;
};

// Ends on the screen (the stepper's fastest lines), around it, and far beyond it.
constexpr EndRange kEndRanges[] = {
    {"on the screen", 0, 639}, {"around the screen", -200, 900}, {"far beyond the screen", -20000, 20000}};

class LineStepsTest : public ::testing::TestWithParam<int> {};

TEST_P(LineStepsTest, RandomLinesSetThePixelsOfTheirDefinition) {
    Screen screen;
    screen.SetScreenMode(GetParam());
    const int width = screen.Width();
    const int height = screen.Height();
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(width * height), 0);
    std::mt19937 random(GetParam());
    for (const EndRange& ends : kEndRanges) {
        std::uniform_int_distribution<int> along(ends.from, ends.to);
        std::uniform_int_distribution<int> shortRun(-20, 20);
        // Batches of lines over each other, in changing colours, compared once a batch; half of
        // them between points of one run of PointLines a batch, among the others.
        for (int batch = 0; batch < 100; ++batch) {
            std::vector<ScreenPoint> points;
            for (int line = 0; line < 40; ++line) {
                const int x0 = along(random);
                const int y0 = along(random) * height / width;
                // Half the lines short, as the terrain's are.
                const bool isShort = line % 2 == 0;
                const int x1 = isShort ? x0 + shortRun(random) : along(random);
                const int y1 = isShort ? y0 + shortRun(random) : along(random) * height / width;
                points.push_back({static_cast<float>(x0), static_cast<float>(y0)});
                points.push_back({static_cast<float>(x1), static_cast<float>(y1)});
            }
            std::vector<Screen::PointPixel> room(points.size());
            Screen::PointLines pointLines(screen, points, room);
            for (std::size_t line = 0; line < points.size() / 2; ++line) {
                const ScreenPoint a = points[2 * line];
                const ScreenPoint b = points[2 * line + 1];
                const auto colour = static_cast<std::uint8_t>(1 + line % 15);
                ReferenceLine(expected, width, height, static_cast<std::int64_t>(a.x),
                              static_cast<std::int64_t>(a.y), static_cast<std::int64_t>(b.x),
                              static_cast<std::int64_t>(b.y), colour);
                if (line % 4 < 2) {
                    pointLines.Draw(2 * line, 2 * line + 1, colour);
                } else {
                    screen.DrawLine(a.x, a.y, b.x, b.y, colour);
                }
            }
            const auto drawn = screen.Pixels();
            const auto differs = std::mismatch(drawn.begin(), drawn.end(), expected.begin());
            ASSERT_TRUE(differs.first == drawn.end())
                << ends.name << ", batch " << batch << ": pixel " << (differs.first - drawn.begin()) % width
                << ", " << (differs.first - drawn.begin()) / width << " is " << int{*differs.first}
                << " instead of " << int{*differs.second};
        }
    }
}

// Every short line, and the first lines past them, from pixels near each corner of the screen
// and its middle: a line's own pixels, nothing else.
TEST_P(LineStepsTest, EveryShortLineSetsThePixelsOfItsDefinition) {
    Screen screen;
    screen.SetScreenMode(GetParam());
    const int width = screen.Width();
    const int height = screen.Height();
    const int reach = kShortLineSteps + 1;
    const PixelPoint starts[] = {{reach, reach},
                                 {width - 1 - reach, reach},
                                 {reach, height - 1 - reach},
                                 {width - 1 - reach, height - 1 - reach},
                                 {width / 2, height / 2}};
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(width * height), 0);
    for (const PixelPoint start : starts) {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                screen.ClearScreen();
                std::fill(expected.begin(), expected.end(), 0);
                ReferenceLine(expected, width, height, start.x, start.y, start.x + dx, start.y + dy, 9);
                const ScreenPoint ends[] = {
                    {static_cast<float>(start.x), static_cast<float>(start.y)},
                    {static_cast<float>(start.x + dx), static_cast<float>(start.y + dy)}};
                Screen::PointPixel room[2];
                Screen::PointLines(screen, ends, room).Draw(0, 1, 9);
                const auto drawn = screen.Pixels();
                ASSERT_TRUE(std::equal(drawn.begin(), drawn.end(), expected.begin()))
                    << "from " << start.x << ", " << start.y << " by " << dx << ", " << dy;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, LineStepsTest, ::testing::Values(kMenuMode, kBattleMode),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == kMenuMode ? std::string("Menu") : std::string("Battle");
                         });

}  // namespace
}  // namespace quadrake
