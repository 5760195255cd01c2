// The flights of the weapons that do more than a missile: the cluster's bomblets and the roller's
// way downhill, drawn and burst on the battlefield, each blast marking the ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "ballistics/ballistics_machine.h"
#include "ballistics/cluster.h"
#include "ballistics/flight.h"
#include "ballistics/roller_flight.h"

namespace quadrake::testing {
namespace {

constexpr const Weapon& kCluster = kWeapons[2];
constexpr const Weapon& kRoller = kWeapons[3];

class WeaponFlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.round.currentPlayer = 1;
        game.round.missileLost = No;
        game.round.windMagX = 0;
        game.round.windMagY = 0;
        game.round.windSignX = 1;
        game.round.windSignY = 1;
        game.settings.trace = Trace::Off;
    }

    void Ground(float (*height)(int, int)) {
        for (int x = gridXLo; x <= gridXHi; ++x) {
            for (int y = gridYLo; y <= gridYHi; ++y) game.heightMap(x, y) = height(x, y);
        }
        for (int p = 1; p <= MaxPlayers; ++p)
            game.players.posZ[p] = game.heightMap(ToInt(game.players.posX[p]), ToInt(game.players.posY[p]));
    }

    void Aim(float elevation, float rotation, float power) {
        game.players.elevation[1] = elevation;
        game.players.rotation[1] = rotation;
        game.players.power[1] = power;
    }

    void Place(int player, float x, float y) {
        game.players.posX[player] = x;
        game.players.posY[player] = y;
        game.players.posZ[player] = game.heightMap(ToInt(x), ToInt(y));
    }

    long PausesOf(double pause) const {
        return std::count(m.host->pauses.begin(), m.host->pauses.end(), pause);
    }

    BallisticsMachine m;
    Game& game = m.game;
};

// A valley along x = 5: the ground rises half a unit a node on either side of it.
float Valley(int x, int /*y*/) { return 1 + 0.5f * static_cast<float>(std::abs(x - 5)); }

TEST_F(WeaponFlightTest, TheRollerRollsDownToTheHollowBurstsThereAndDigsItsCrater) {
    Ground(Valley);
    Place(1, 15, 5);
    Place(2, 5, 25);
    Aim(0, 0, 0);  // down on the shooter's own node
    FlyMissile(game, kRoller);

    EXPECT_EQ(game.round.missileLost, No);
    EXPECT_EQ(game.missile.position[1], 5);
    EXPECT_EQ(game.missile.position[2], 5);
    EXPECT_EQ(game.missile.position[3], 1);
    // One flight step, then the head at every roll step from the landing's node down to x = 5.
    EXPECT_EQ(PausesOf(kMissileStepPause), 1 + 11 * kRollSteps);
    // The shooter, the nearest, stands 10 away and 5 up: the sparks of a miss, and the crater in the hollow.
    EXPECT_EQ(PausesOf(kMissSparkPause), 100);
    EXPECT_EQ(game.round.nearestPlayer, 1);
    EXPECT_FLOAT_EQ(game.round.impactDistance, 11.18f);  // 10 across and 5 down
    EXPECT_EQ(game.heightMap(5, 5), 0);
    EXPECT_LT(game.heightMap(6, 5), Valley(6, 5));
    EXPECT_EQ(game.heightMap(15, 5), Valley(15, 5));
}

TEST_F(WeaponFlightTest, ARollerThatRollsToAPlayerKnocksHimOut) {
    Ground(Valley);
    Place(1, 15, 5);
    Place(2, 5, 5);  // in the hollow
    Aim(0, 0, 0);
    FlyMissile(game, kRoller);
    EXPECT_EQ(game.round.nearestPlayer, 2);
    EXPECT_EQ(game.round.impactDistance, 0);
    EXPECT_EQ(PausesOf(kHitSparkPause), 2001);
}

float Flat(int, int) { return 1; }

// Where each bomblet of player 1's cluster would come down, by the split and its bomblets' paths.
std::array<FlightStep, kBomblets> BombletLandings(const Game& game) {
    const FlightPath path = ShotPath(game, 1);
    const std::optional<ClusterSplit> split = FlyToTop(game, path);
    std::array<FlightStep, kBomblets> landings{};
    if (!split) return landings;
    const std::array<FlightPath, kBomblets> bomblets = Bomblets(path, *split);
    for (std::size_t i = 0; i < kBomblets; ++i) {
        float t = 0;
        do {
            landings[i] = NextFlightStep(game, bomblets[i], t);
        } while (landings[i].end == StepEnd::InFlight);
    }
    return landings;
}

TEST_F(WeaponFlightTest, TheClusterSplitsAtItsTopAndEachBombletBurstsAndMarksTheGround) {
    Ground(Flat);
    Place(1, 0, 10);
    Place(2, 7, 16);
    Aim(60, 0, 9);
    const std::array<FlightStep, kBomblets> landings = BombletLandings(game);
    FlyMissile(game, kCluster);

    EXPECT_EQ(game.round.missileLost, No);
    EXPECT_EQ(PausesOf(kMissSparkPause), 5 * 100);
    // A shallow crater under every bomblet's landing; the bomblets across the course spread to
    // either side of it alike.
    for (const FlightStep& landing : landings) {
        ASSERT_EQ(landing.end, StepEnd::Landed);
        EXPECT_LT(HeightAt(game, landing.x, landing.y), 1) << landing.x << ", " << landing.y;
    }
    for (int x = gridXLo; x <= gridXHi; ++x) {
        for (int d = 1; d <= 8; ++d) EXPECT_EQ(game.heightMap(x, 10 + d), game.heightMap(x, 10 - d));
    }
    // The shot's landing is the bomblet nearest to a player, the shooter too: the one spread
    // towards player 2.
    EXPECT_EQ(game.missile.position[1], landings[3].x);
    EXPECT_EQ(game.missile.position[2], landings[3].y);
    // The heads after the split fly together: one pause a step for all five.
    float t = 0;
    const FlightPath path = ShotPath(game, 1);
    const float splitAt = FlyToTop(game, path)->t;
    int climb = 0;
    while (t != splitAt) {
        NextFlightStep(game, path, t);
        ++climb;
    }
    EXPECT_LT(PausesOf(kMissileStepPause), climb + 2 * (climb + 20));
}

TEST_F(WeaponFlightTest, AClusterBombletLandingNextToAPlayerIsTheHitAndTheOthersAreMisses) {
    Ground(Flat);
    Place(1, 0, 10);
    Aim(60, 0, 9);
    const std::array<FlightStep, kBomblets> landings = BombletLandings(game);
    Place(2, static_cast<float>(ToInt(landings[1].x)), static_cast<float>(ToInt(landings[1].y)));
    FlyMissile(game, kCluster);
    EXPECT_EQ(game.round.nearestPlayer, 2);
    EXPECT_LT(game.round.impactDistance, kCluster.reach);
    EXPECT_EQ(PausesOf(kHitSparkPause), 2001);
    EXPECT_EQ(PausesOf(kMissSparkPause), 4 * 100);
}

TEST_F(WeaponFlightTest, AClusterWhoseBombletsAllLeaveTheGridIsLost) {
    Ground(Flat);
    Place(1, 20, 10);
    Aim(45, 0, 40);
    FlyMissile(game, kCluster);
    EXPECT_EQ(game.round.missileLost, Yes);
    EXPECT_EQ(PausesOf(kMissSparkPause), 0);
    for (int x = gridXLo; x <= gridXHi; ++x) {
        for (int y = gridYLo; y <= gridYHi; ++y) ASSERT_EQ(game.heightMap(x, y), 1);
    }
}

}  // namespace
}  // namespace quadrake::testing
