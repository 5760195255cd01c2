#include "ballistics/flight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ballistics/ballistics_machine.h"
#include "support/cell_text.h"
#include "view3d/projection.h"

namespace quadrake::testing {
namespace {

class FlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.round.currentPlayer = 1;
        game.round.missileLost = No;
    }

    void Calm() {
        game.round.windMagX = 0;
        game.round.windMagY = 0;
        game.round.windSignX = 1;
        game.round.windSignY = 1;
    }

    void Flatten(float height) {
        for (int x = gridXLo; x <= gridXHi; ++x) {
            for (int y = gridYLo; y <= gridYHi; ++y) game.heightMap(x, y) = height;
        }
        for (int p = 1; p <= MaxPlayers; ++p) game.players.posZ[p] = height;
    }

    void Shooter(float x, float y, float z, float elevation, float rotation, float power) {
        PlayerTable& players = game.players;
        players.posX[1] = x;
        players.posY[1] = y;
        players.posZ[1] = z;
        players.elevation[1] = elevation;
        players.rotation[1] = rotation;
        players.power[1] = power;
    }

    float Impact(int axis) const { return game.missile.position[static_cast<std::size_t>(axis)]; }

    static std::vector<double> Pauses(int steps, int sparks, double sparkPause) {
        std::vector<double> pauses(static_cast<std::size_t>(steps), kMissileStepPause);
        pauses.insert(pauses.end(), static_cast<std::size_t>(sparks), sparkPause);
        return pauses;
    }

    BallisticsMachine m;
    Game& game = m.game;
    CellText cells;
};

TEST_F(FlightTest, PowerZeroComesDownOnTheShootersOwnNodeAndFindsTheShooter) {
    // The battlefield's own wind blows: it moves the missile far less than half a node.
    const PlayerTable& players = game.players;
    game.players.power[1] = 0;
    FlyMissile(game);

    EXPECT_EQ(game.round.missileLost, No);
    EXPECT_NEAR(Impact(1), players.posX[1], 1e-4);
    EXPECT_NEAR(Impact(2), players.posY[1], 1e-4);
    EXPECT_EQ(Impact(3), players.posZ[1]);
    EXPECT_EQ(game.round.nearestPlayer, 1);
    EXPECT_EQ(game.round.impactDistance, 0);
    // One step drawn, then the explosion of a hit on the shooter.
    EXPECT_EQ(m.host->pauses, Pauses(1, 2001, kHitSparkPause));
    EXPECT_EQ(cells.Row(m.screen, 5, 1, 24), "Enemy    0 " + std::string(13, ' '));
}

struct EdgeCase {
    float x, y;
    float windX, windY;  // signed wind; a power-0 shot drifts 0.00005 units per unit of wind
    bool lost;
};

class GridEdgeTest : public FlightTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(GridEdgeTest, TheBoundsBelongToTheGrid) {
    const EdgeCase c = GetParam();
    game.round.windSignX = c.windX < 0 ? -1 : 1;
    game.round.windMagX = std::fabs(c.windX);
    game.round.windSignY = c.windY < 0 ? -1 : 1;
    game.round.windMagY = std::fabs(c.windY);
    const float ground = game.heightMap(ToInt(c.x), ToInt(c.y));
    Shooter(c.x, c.y, ground, 0, 0, 0);
    game.round.nearestPlayer = 2;
    game.round.impactDistance = 7.5f;
    const Screen before = m.screen;
    const std::uint32_t random = m.services.RandomState();

    FlyMissile(game);

    if (c.lost) {
        // Nothing drawn, no read-out, no blast, and the last landing's results stay.
        EXPECT_EQ(game.round.missileLost, Yes);
        EXPECT_TRUE(m.host->pauses.empty());
        EXPECT_EQ(DifferingPixels(before, m.screen), 0);
        EXPECT_EQ(m.services.RandomState(), random);
        EXPECT_EQ(game.round.nearestPlayer, 2);
        EXPECT_EQ(game.round.impactDistance, 7.5f);
    } else {
        EXPECT_EQ(game.round.missileLost, No);
        EXPECT_EQ(Impact(1), c.x);
        EXPECT_EQ(Impact(2), c.y);
        EXPECT_EQ(Impact(3), ground);
        EXPECT_EQ(game.round.nearestPlayer, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, GridEdgeTest,
                         ::testing::Values(EdgeCase{25, 0, 0, 0, false}, EdgeCase{25, 0, 1, 0, true},
                                           EdgeCase{-10, 0, 0, 0, false}, EdgeCase{-10, 0, -1, 0, true},
                                           EdgeCase{0, 35, 0, 0, false}, EdgeCase{0, 35, 0, 1, true},
                                           EdgeCase{0, -10, 0, 0, false}, EdgeCase{0, -10, 0, -1, true}));

struct NodeCase {
    float x, y;
    int nodeX, nodeY;
};

class HeightLookupTest : public FlightTest, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(HeightLookupTest, TheMissileLandsAtTheHeightOfTheNearestNodeTiesToEven) {
    const NodeCase c = GetParam();
    Calm();
    // Every node has its own height.
    for (int x = gridXLo; x <= gridXHi; ++x) {
        for (int y = gridYLo; y <= gridYHi; ++y)
            game.heightMap(x, y) = 20 + static_cast<float>(x) + static_cast<float>(y) / 64;
    }
    Shooter(c.x, c.y, 60, 0, 0, 0);
    FlyMissile(game);
    EXPECT_EQ(Impact(1), c.x);
    EXPECT_EQ(Impact(2), c.y);
    EXPECT_EQ(Impact(3), game.heightMap(c.nodeX, c.nodeY));
}

INSTANTIATE_TEST_SUITE_P(Ties, HeightLookupTest,
                         ::testing::Values(NodeCase{0.5f, 3, 0, 3}, NodeCase{1.5f, 3, 2, 3},
                                           NodeCase{-0.5f, 3, 0, 3}, NodeCase{-1.5f, 3, -2, 3},
                                           NodeCase{3, 2.5f, 3, 2}, NodeCase{3, 3.5f, 3, 4},
                                           NodeCase{3.4f, 3.6f, 3, 4}));

struct DropCase {
    float drop;            // launch height above the ground, power 0
    float impactDistance;  // the landing is straight below the shooter
    int steps;             // first step with 4.9 t^2 >= drop
    bool hitBlast;
};

class LandingTest : public FlightTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(LandingTest, LandsAtTheFirstStepAtOrBelowTheGroundAndBlastsByDistance) {
    const DropCase c = GetParam();
    Calm();
    Flatten(2);
    Shooter(5, 5, 2 + c.drop, 0, 0, 0);
    FlyMissile(game);
    EXPECT_EQ(Impact(3), 2);
    EXPECT_EQ(game.round.impactDistance, c.impactDistance);
    // A distance of exactly 1 still draws the explosion of a hit.
    EXPECT_EQ(m.host->pauses,
              c.hitBlast ? Pauses(c.steps, 2001, kHitSparkPause) : Pauses(c.steps, 100, kMissSparkPause));
}

INSTANTIATE_TEST_SUITE_P(Drops, LandingTest,
                         ::testing::Values(DropCase{0, 0, 1, true}, DropCase{0.5f, 0.5f, 32, true},
                                           DropCase{1, 1, 46, true}, DropCase{1.002f, 1.002f, 46, false}));

struct ShotCase {
    float elevation, rotation, power, gravity, windX;
    // The landing: steps of flight, the flight time summed from them in single precision, and
    // where the missile comes down (flight_reference.py, which checks each against the path).
    int steps;
    float t, landX, landY;
};

class ShotTest : public FlightTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ShotTest, LandsWhereTheBallisticPathMeetsTheGround) {
    const ShotCase c = GetParam();
    Calm();
    game.round.windSignX = c.windX < 0 ? -1 : 1;
    game.round.windMagX = std::fabs(c.windX);
    game.settings.gravity = c.gravity;
    Flatten(1);
    Shooter(5, 10, 1, c.elevation, c.rotation, c.power);
    FlyMissile(game);
    EXPECT_EQ(game.round.missileLost, No);
    EXPECT_EQ(std::count(m.host->pauses.begin(), m.host->pauses.end(), kMissileStepPause), c.steps);
    EXPECT_EQ(game.missile.t, c.t);
    EXPECT_EQ(Impact(1), c.landX);
    EXPECT_EQ(Impact(2), c.landY);
    EXPECT_EQ(Impact(3), 1);
}

// At 45 degrees the range is power^2 / gravity; straight up the flight lasts 2 power / gravity,
// and a wind of 1 along x moves the missile t^2 / 2 meanwhile. The last two are the longest
// flights, the steepest aim of the mouse at the weakest gravity: 20,000 steps and more, over which
// the flight time summed in single precision falls short by more than a step (or runs over).
INSTANTIATE_TEST_SUITE_P(Paths, ShotTest,
                         ::testing::Values(ShotCase{45, 0, 10, 9.8f, 0, 145, 1.44999897f, 15.2530413f, 10},
                                           ShotCase{45, 90, 10, 9.8f, 0, 145, 1.44999897f, 5, 20.2530403f},
                                           ShotCase{45, 180, 10, 9.8f, 0, 145, 1.44999897f, -5.25304127f, 10},
                                           ShotCase{45, 270, 10, 9.8f, 0, 145, 1.44999897f, 5, -0.253041267f},
                                           ShotCase{45, 0, 7, 4.9f, 0, 203, 2.02999854f, 15.0479803f, 10},
                                           ShotCase{90, 0, 4.9f, 9.8f, 0, 101, 1.00999939f, 5, 10},
                                           ShotCase{90, 0, 4.9f, 9.8f, 1, 101, 1.00999939f, 5.51004934f, 10},
                                           ShotCase{89.8125f, 30, 10, 0.1f, 0, 20003, 199.999359f,
                                                    10.6680946f, 13.2724762f},
                                           ShotCase{89.8125f, 210, 14, 0.1f, 0.0001f, 28004, 280.001984f,
                                                    -2.18952465f, 3.58588123f}));

TEST_F(FlightTest, TheMissileIsDrawnOnTheSurfaceWhereItLandsInTheShootersColour) {
    Calm();
    Flatten(2);
    game.settings.missileColour[1] = 13;
    // Straight down and fast: the first step ends half a unit below the ground.
    Shooter(5, 5, 2.3f, -90, 0, 50);
    Screen expected = m.screen;
    const float sx = ProjectCoord(5, 5, 2, ScreenAxis::X);
    const float sy = ProjectCoord(5, 5, 2, ScreenAxis::Y);
    expected.DrawCircle(sx, sy, 0.2f, 13);
    expected.FloodFill(sx, sy, 13, 13);
    int differences = -1;
    m.host->duringPause = [&] {
        if (m.host->pauses.size() == 1) differences = DifferingPixels(expected, m.screen);
    };
    FlyMissile(game);
    EXPECT_EQ(Impact(3), 2);
    EXPECT_EQ(differences, 0);
}

TEST_F(FlightTest, AMissileLeavingTheGridIsDrawnUpToItsLastPointOnTheGrid) {
    Calm();
    Flatten(1);
    game.round.nearestPlayer = 2;
    // Level and fast towards -x, high above the ground: x = 5 - 28 t, on the grid for 53 steps.
    Shooter(5, 10, 5, 0, 180, 28);
    FlyMissile(game);
    EXPECT_EQ(game.round.missileLost, Yes);
    EXPECT_EQ(m.host->pauses, Pauses(53, 0, 0));
    EXPECT_EQ(game.round.nearestPlayer, 2);
}

struct NearestCase {
    float numPlayers;
    std::vector<int> knockedOut;
    int nearest;
    float distance;
};

class NearestPlayerTest : public FlightTest, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(NearestPlayerTest, FindsTheNearestPlayerInPlayLowerNumberOnEqualDistances) {
    const NearestCase c = GetParam();
    game.settings.numPlayers = c.numPlayers;
    const float xs[] = {0, 0, 2, 1, 1};
    const float ys[] = {0, 0, 0, 1, 1};
    const float zs[] = {0, 0, 0, 0.5f, 0.25f};
    for (std::size_t p = 1; p <= MaxPlayers; ++p) {
        game.players.posX[p] = xs[p];
        game.players.posY[p] = ys[p];
        game.players.posZ[p] = zs[p];
        game.players.state[p] = InPlay;
    }
    for (const int p : c.knockedOut) game.players.state[static_cast<std::size_t>(p)] = KnockedOut;
    game.missile.position = {0, 1, 1, 0};
    EXPECT_EQ(NearestLivingPlayer(game), c.distance);
    EXPECT_EQ(game.round.nearestPlayer, c.nearest);
}

// Players 1 and 2 are both sqrt 2 from the missile, player 3 0.5 and player 4 0.25.
INSTANTIATE_TEST_SUITE_P(Players, NearestPlayerTest,
                         ::testing::Values(NearestCase{4, {}, 4, 0.25f}, NearestCase{3, {}, 3, 0.5f},
                                           NearestCase{2, {}, 1, std::sqrt(2.0f)},
                                           NearestCase{2, {1}, 2, std::sqrt(2.0f)},
                                           NearestCase{4, {3, 4}, 1, std::sqrt(2.0f)}));

TEST_F(FlightTest, TheReadoutAlwaysCovers24CellsOfRow5) {
    m.screen.FillBox(-17, -8, 39, 19, 1);
    game.missile.position = {0, 0, 0, 0};
    for (std::size_t p = 1; p <= 2; ++p) {
        game.players.posY[p] = 0;
        game.players.posZ[p] = 0;
        game.players.state[p] = InPlay;
    }
    game.players.posX[2] = 50;
    struct Readout {
        float distance;
        float stored;
        std::string text;
    };
    const Readout readouts[] = {
        {12.3456f, 12.346f, "Enemy    12.346 " + std::string(8, ' ')},
        {2.5f, 2.5f, "Enemy    2.5 " + std::string(11, ' ')},
        {39.9999f, 40, "Enemy    40 " + std::string(12, ' ')},
        {0, 0, "Enemy    0 " + std::string(13, ' ')},
    };
    for (const Readout& r : readouts) {
        game.players.posX[1] = r.distance;
        ShowImpactReadout(game);
        EXPECT_EQ(game.round.impactDistance, r.stored);
        // The 25th cell is never printed.
        EXPECT_EQ(cells.Row(m.screen, 5, 1, 25), r.text + "?") << r.distance;
    }
}

}  // namespace
}  // namespace quadrake::testing
