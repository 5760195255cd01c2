#include "ballistics/ground_mark.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "state/weapons.h"

namespace quadrake::testing {
namespace {

constexpr std::size_t kBigShot = 1;
constexpr std::size_t kCluster = 2;
constexpr std::size_t kRoller = 3;
constexpr std::size_t kDirtBall = 4;
constexpr std::size_t kDigger = 5;

struct Blast {
    std::size_t weapon;
    float x;
    float y;
};

enum class Ground { Flat, Slope, BelowBare };

// Flat ground at 3; a slope rising along x by 0.5 a node, from bare ground at the grid's low edge;
// or flat ground at -1, below bare ground, as no battlefield is.
HeightMap GroundOf(Ground ground) {
    HeightMap heights;
    for (int x = gridXLo; x <= gridXHi; ++x) {
        for (int y = gridYLo; y <= gridYHi; ++y) {
            if (ground == Ground::Flat) heights(x, y) = 3;
            if (ground == Ground::Slope) heights(x, y) = 0.5f * static_cast<float>(x - gridXLo);
            if (ground == Ground::BelowBare) heights(x, y) = -1;
        }
    }
    return heights;
}

struct MarkCase {
    std::string name;
    Ground ground;
    std::vector<Blast> blasts;
    float ceiling;
    int nodeX;
    int nodeY;
    float expected;
};

// Failures name the case rather than its bytes.
void PrintTo(const MarkCase& c, std::ostream* out) { *out << c.name; }

class GroundMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(GroundMarkTest, NodeHeightAfterTheBlasts) {
    const MarkCase& c = GetParam();
    HeightMap heights = GroundOf(c.ground);
    for (const Blast& b : c.blasts) MarkGround(heights, kWeapons[b.weapon].mark, b.x, b.y, c.ceiling);
    EXPECT_NEAR(heights(c.nodeX, c.nodeY), c.expected, 1e-5);
}

// Big shot: radius 3.5, depth 2; digger: 1.5, 4; dirt ball: 3, -2.5; each node lowered (raised) by
// depth x (1 - d^2 / radius^2).
INSTANTIATE_TEST_SUITE_P(
    Weapons, GroundMarkTest,
    ::testing::Values(
        MarkCase{"MissileLeavesNoMark", Ground::Flat, {{0, 5, 5}}, 6, 5, 5, 3},
        MarkCase{"BigShotCentre", Ground::Flat, {{kBigShot, 5, 5}}, 6, 5, 5, 1},
        MarkCase{"BigShotNextNode", Ground::Flat, {{kBigShot, 5, 5}}, 6, 6, 5, 3 - 2 * (1 - 1 / 12.25f)},
        MarkCase{"BigShotThreeOut", Ground::Flat, {{kBigShot, 5, 5}}, 6, 8, 5, 3 - 2 * (1 - 9 / 12.25f)},
        MarkCase{"BigShotOutsideItsRadius", Ground::Flat, {{kBigShot, 5, 5}}, 6, 7, 8, 3},
        MarkCase{"BigShotBetweenNodes",
                 Ground::Flat,
                 {{kBigShot, 5.5f, 5}},
                 6,
                 6,
                 5,
                 3 - 2 * (1 - 0.25f / 12.25f)},
        MarkCase{"BigShotAtTheGridEdge",
                 Ground::Flat,
                 {{kBigShot, gridXHi, 0}},
                 6,
                 gridXHi - 1,
                 0,
                 3 - 2 * (1 - 1 / 12.25f)},
        MarkCase{"BigShotInTheCorner",
                 Ground::Flat,
                 {{kBigShot, gridXLo, gridYLo}},
                 6,
                 gridXLo + 1,
                 gridYLo + 1,
                 3 - 2 * (1 - 2 / 12.25f)},
        MarkCase{
            "BigShotOnASlopeUphill", Ground::Slope, {{kBigShot, 5, 5}}, 20, 6, 5, 8 - 2 * (1 - 1 / 12.25f)},
        MarkCase{
            "BigShotOnASlopeDownhill", Ground::Slope, {{kBigShot, 5, 5}}, 20, 4, 5, 7 - 2 * (1 - 1 / 12.25f)},
        MarkCase{"BigShotOnBareGround", Ground::Slope, {{kBigShot, gridXLo, 0}}, 20, gridXLo, 0, 0},
        MarkCase{"BigShotLeavesGroundBelowBare", Ground::BelowBare, {{kBigShot, 5, 5}}, 6, 5, 5, -1},
        MarkCase{"StackedCratersDeepen",
                 Ground::Flat,
                 {{kBigShot, 5, 5}, {kBigShot, 5, 5}},
                 6,
                 8,
                 5,
                 3 - 4 * (1 - 9 / 12.25f)},
        MarkCase{
            "StackedCratersStopAtBareGround", Ground::Flat, {{kBigShot, 5, 5}, {kBigShot, 5, 5}}, 6, 5, 5, 0},
        MarkCase{"CraterInAMound", Ground::Flat, {{kDirtBall, 5, 5}, {kBigShot, 5, 5}}, 6, 5, 5, 3.5f},
        MarkCase{"DiggerCentreStopsAtBareGround", Ground::Flat, {{kDigger, 5, 5}}, 6, 5, 5, 0},
        MarkCase{"DiggerNextNode", Ground::Flat, {{kDigger, 5, 5}}, 6, 5, 6, 3 - 4 * (1 - 1 / 2.25f)},
        MarkCase{"DiggerDiagonal", Ground::Flat, {{kDigger, 5, 5}}, 6, 6, 6, 3 - 4 * (1 - 2 / 2.25f)},
        MarkCase{"DiggerTwoOut", Ground::Flat, {{kDigger, 5, 5}}, 6, 7, 5, 3},
        MarkCase{"DirtBallCentre", Ground::Flat, {{kDirtBall, 5, 5}}, 6, 5, 5, 5.5f},
        MarkCase{"DirtBallTwoOut", Ground::Flat, {{kDirtBall, 5, 5}}, 6, 5, 7, 3 + 2.5f * (1 - 4 / 9.0f)},
        MarkCase{"DirtBallStopsAtTheCeiling", Ground::Flat, {{kDirtBall, 5, 5}}, 5, 5, 5, 5},
        MarkCase{"DirtBallLeavesGroundAboveTheCeiling", Ground::Flat, {{kDirtBall, 5, 5}}, 2, 5, 5, 3},
        MarkCase{"BombletCentre", Ground::Flat, {{kCluster, 5, 5}}, 6, 5, 5, 2.2f},
        MarkCase{"RollerCentre", Ground::Flat, {{kRoller, 5, 5}}, 6, 5, 5, 2}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return info.param.name; });

int ChangedNodes(const HeightMap& before, const HeightMap& after) {
    int changed = 0;
    for (int x = gridXLo; x <= gridXHi; ++x) {
        for (int y = gridYLo; y <= gridYHi; ++y) changed += before(x, y) != after(x, y) ? 1 : 0;
    }
    return changed;
}

// Only the nodes nearer than the radius change, and only those of the grid (the sanitized build
// catches a write outside it).
TEST(GroundMark, ChangesTheNodesWithinItsRadiusOnly) {
    struct Case {
        std::size_t weapon;
        float x;
        float y;
        int changed;
    };
    const std::vector<Case> cases{
        {0, 5, 5, 0},                      // the missile
        {kBigShot, 5, 5, 37},              // |dx|, |dy| <= 3 with dx^2 + dy^2 < 12.25
        {kBigShot, gridXLo, gridYLo, 13},  // the quarter of it on the grid
        {kBigShot, gridXHi, gridYHi, 13},  // the other corner
        {kBigShot, gridXHi, 5, 22},        // half of it: 37 less the 15 beyond the edge
        {kDigger, 5, 5, 9},                // the node, its four neighbours and four diagonals
        {kDigger, 5.5f, 5.5f, 4},          // the four nodes around the middle of a square
        {kDirtBall, 5, 5, 25},             // dx^2 + dy^2 < 9
        {kCluster, gridXHi, gridYLo, 4},   // dx^2 + dy^2 < 2.25, a quarter at the corner
    };
    const HeightMap before = GroundOf(Ground::Flat);
    for (const Case& c : cases) {
        HeightMap after = before;
        MarkGround(after, kWeapons[c.weapon].mark, c.x, c.y, 6);
        EXPECT_EQ(ChangedNodes(before, after), c.changed)
            << kWeapons[c.weapon].name << " at " << c.x << ", " << c.y;
    }
}

}  // namespace
}  // namespace quadrake::testing
