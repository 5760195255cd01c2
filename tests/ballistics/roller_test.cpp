/*
 * Checks the way a roller takes downhill from where it lands to where it stops. Small made-up
 * grounds, each with a known resting node, fix the length and the end of the path. A sweep over a
 * whole battlefield then checks the rules every path must keep, whatever the ground.
 */
#include "ballistics/roller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ballistics/ballistics_machine.h"

namespace quadrake::testing {
namespace {

// Samples the height function at every node, both grid bounds included, so a case can give its
// ground as a formula.
HeightMap GroundOf(const std::function<float(int, int)>& height) {
    HeightMap heights;
    for (int x = gridXLo; x <= gridXHi; ++x) {
        for (int y = gridYLo; y <= gridYHi; ++y) heights(x, y) = height(x, y);
    }
    return heights;
}

struct RollCase {
    std::string name;
    std::function<float(int, int)> height;
    float x;
    float y;
    std::size_t nodes;  // on its way, the landing's and the hollow's included
    GridNode hollow;
};

// Failures name the case rather than its bytes.
void PrintTo(const RollCase& c, std::ostream* out) { *out << c.name; }

class RollerPathTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(RollerPathTest, RollsDownToTheFirstHollow) {
    const RollCase& c = GetParam();
    const std::vector<GridNode> path = RollerPath(GroundOf(c.height), c.x, c.y);
    // Calling back() on an empty vector is undefined, so this check has to end the test before the
    // lines below.
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.size(), c.nodes);
    EXPECT_EQ(path.back().x, c.hollow.x);
    EXPECT_EQ(path.back().y, c.hollow.y);
}

// The node counts include the start: from x = 0 to the hollow at x = 5 is five steps, so six
// nodes. In the last case (2.4, 19.6) rounds to node (2, 20), three steps from the hollow, so four
// nodes. Into the corner, 11 nodes mean ten diagonal steps; moving along one axis at a time would
// take 21.
INSTANTIATE_TEST_SUITE_P(
    Grounds, RollerPathTest,
    ::testing::Values(
        RollCase{"FlatGroundStaysPut", [](int, int) { return 2.0f; }, 3, 4, 1, {3, 4}},
        RollCase{"LandsInTheHollow",
                 [](int x, int y) { return static_cast<float>(std::abs(x - 5) + std::abs(y - 20)); },
                 5,
                 20,
                 1,
                 {5, 20}},
        RollCase{"DownAValley",
                 [](int x, int y) { return static_cast<float>(std::abs(x - 5) + std::abs(y - 20)); },
                 0,
                 20,
                 6,
                 {5, 20}},
        // The slope goes on down past the dip; the roller stops in the dip.
        RollCase{
            "StopsInTheFirstHollow",
            [](int x, int y) { return 10 - 0.2f * static_cast<float>(x) - (x == 3 && y == 0 ? 2.0f : 0.0f); },
            0,
            0,
            4,
            {3, 0}},
        RollCase{"StopsAtTheGridEdge",
                 [](int x, int) { return static_cast<float>(x + 10); },
                 0,
                 0,
                 11,
                 {gridXLo, 0}},
        RollCase{"DiagonallyIntoTheCorner",
                 [](int x, int y) { return static_cast<float>(x + y + 20); },
                 0,
                 0,
                 11,
                 {gridXLo, gridYLo}},
        RollCase{"FromTheNearestNode",
                 [](int x, int y) { return static_cast<float>(std::abs(x - 5) + std::abs(y - 20)); },
                 2.4f,
                 19.6f,
                 4,
                 {5, 20}}),
    [](const ::testing::TestParamInfo<RollCase>& info) { return info.param.name; });

// On a battlefield of the game's own, from every node: each step to a neighbour and lower, and
// no neighbour of the hollow lower than it.
TEST(RollerPath, EveryStepGoesDownToANeighbour) {
    BallisticsMachine m;
    const HeightMap& heights = m.game.heightMap;
    for (int x = gridXLo; x <= gridXHi; ++x) {
        for (int y = gridYLo; y <= gridYHi; ++y) {
            const std::vector<GridNode> path =
                RollerPath(heights, static_cast<float>(x), static_cast<float>(y));
            ASSERT_EQ(path.front(), (GridNode{x, y}));
            // Starts at 1 because each node is compared with the one before it; a path of one node
            // has no step to check.
            for (std::size_t i = 1; i < path.size(); ++i) {
                EXPECT_LE(std::abs(path[i].x - path[i - 1].x), 1);
                EXPECT_LE(std::abs(path[i].y - path[i - 1].y), 1);
                // Strictly lower, so a path can't cross level ground or come back to a node, and
                // must end on a finite grid.
                EXPECT_LT(heights(path[i].x, path[i].y), heights(path[i - 1].x, path[i - 1].y));
            }
            const GridNode end = path.back();
            // Clamped to the grid, so a path ending on an edge or in a corner is compared only
            // with neighbours that exist.
            for (int nx = std::max(gridXLo, end.x - 1); nx <= std::min(gridXHi, end.x + 1); ++nx) {
                for (int ny = std::max(gridYLo, end.y - 1); ny <= std::min(gridYHi, end.y + 1); ++ny) {
                    // Equal heights pass: the loops also visit the end node itself, and a roller
                    // rests on level ground.
                    EXPECT_GE(heights(nx, ny), heights(end.x, end.y)) << "from " << x << ", " << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace quadrake::testing
