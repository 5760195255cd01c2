#include "ballistics/cluster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ballistics/ballistics_machine.h"

namespace quadrake::testing {
namespace {

constexpr int kMaxSteps = 100000;

class ClusterTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int x = gridXLo; x <= gridXHi; ++x) {
            for (int y = gridYLo; y <= gridYHi; ++y) game.heightMap(x, y) = 0;
        }
    }

    // A shot from (0, 10) on flat bare ground, in gravity 10.
    FlightPath Shot(float elevation, float rotation, float windX, float windY) const {
        return {0,
                10,
                0,
                LaunchVelocityOf(elevation, rotation, 15),
                windX < 0 ? -1.0f : 1.0f,
                std::fabs(windX),
                windY < 0 ? -1.0f : 1.0f,
                std::fabs(windY),
                -1,
                10};
    }

    // Where a path comes down, stepping on from flight time t.
    FlightStep Landing(const FlightPath& path, float t = 0) const {
        for (int i = 0; i < kMaxSteps; ++i) {
            const FlightStep step = NextFlightStep(game, path, t);
            if (step.end != StepEnd::InFlight) return step;
        }
        ADD_FAILURE() << "never came down";
        return {};
    }

    BallisticsMachine m;
    Game& game = m.game;
};

// The top of a flight of 15 at 45 degrees in gravity 10 is at t = 15 sin 45 / 10 = 1.0607: the
// step of t = 1.06, 5.625 up and 11.24 along the course.
TEST_F(ClusterTest, SplitsAtTheTopOfItsFlight) {
    struct Case {
        float rotation;
        float alongX;
        float alongY;
    };
    for (const Case& c : std::vector<Case>{{0, 1, 0}, {90, 0, 1}, {270, 0, -1}}) {
        const std::optional<ClusterSplit> split = FlyToTop(game, Shot(45, c.rotation, 0, 0));
        ASSERT_TRUE(split.has_value()) << c.rotation;
        EXPECT_NEAR(split->t, 1.06f, 1e-4);
        EXPECT_NEAR(split->top.z, 5.625f, 1e-3);
        EXPECT_NEAR(split->top.x, 11.243f * c.alongX, 1e-2);
        EXPECT_NEAR(split->top.y, 10 + 11.243f * c.alongY, 1e-2);
        EXPECT_NEAR(split->velocity.vz, 0, 0.1);
        EXPECT_NEAR(split->velocity.vx, 10.607f * c.alongX, 1e-2);
        EXPECT_NEAR(split->velocity.vy, 10.607f * c.alongY, 1e-2);
    }
}

TEST_F(ClusterTest, LandsWholeBeforeTheTopOnAHillAhead) {
    for (int x = 3; x <= gridXHi; ++x) {
        for (int y = gridYLo; y <= gridYHi; ++y) game.heightMap(x, y) = 20;
    }
    EXPECT_FALSE(FlyToTop(game, Shot(45, 0, 0, 0)).has_value());
}

TEST_F(ClusterTest, LeavesTheGridWholeBeforeTheTop) {
    FlightPath shell = Shot(45, 270, 0, 0);
    shell.y0 = gridYLo + 1;  // the top would be 11 units beyond the edge
    EXPECT_FALSE(FlyToTop(game, shell).has_value());
}

// The first bomblet flies on as the shell would have; in calm air, the others land the spread times
// their fall time from the top (sqrt(2 z / 10)) ahead, behind and to either side of it.
TEST_F(ClusterTest, BombletsSpreadAroundTheShellsLanding) {
    struct Case {
        std::string name;
        float elevation;
        float rotation;
        float windX;
        float windY;
    };
    const std::vector<Case> cases{{"AlongX", 45, 0, 0, 0},
                                  {"AlongY", 45, 90, 0, 0},
                                  {"StraightUp", 90, 0, 0, 0},
                                  {"InTheWind", 50, 20, 0.7f, -0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FlightPath shell = Shot(c.elevation, c.rotation, c.windX, c.windY);
        const std::optional<ClusterSplit> split = FlyToTop(game, shell);
        ASSERT_TRUE(split.has_value());
        const FlightStep whole = Landing(shell, split->t);
        const std::array<FlightPath, kBomblets> bomblets = Bomblets(shell, *split);
        std::array<FlightStep, kBomblets> down{};
        for (std::size_t i = 0; i < bomblets.size(); ++i) down[i] = Landing(bomblets[i]);
        EXPECT_NEAR(down[0].x, whole.x, 0.05);
        EXPECT_NEAR(down[0].y, whole.y, 0.05);
        if (c.windX != 0) continue;
        const float sideways = kBombletSpread * std::sqrt(2 * split->top.z / 10);
        const float vx = split->velocity.vx;
        const float vy = split->velocity.vy;
        const float speed = std::hypot(vx, vy);
        const float ax = speed > 0 ? vx / speed : 1;
        const float ay = speed > 0 ? vy / speed : 0;
        const std::array<std::array<float, 2>, kBomblets> offsets{
            {{0, 0}, {ax, ay}, {-ax, -ay}, {-ay, ax}, {ay, -ax}}};
        for (std::size_t i = 1; i < bomblets.size(); ++i) {
            EXPECT_NEAR(down[i].x - down[0].x, offsets[i][0] * sideways, 0.05) << i;
            EXPECT_NEAR(down[i].y - down[0].y, offsets[i][1] * sideways, 0.05) << i;
        }
    }
}

}  // namespace
}  // namespace quadrake::testing
