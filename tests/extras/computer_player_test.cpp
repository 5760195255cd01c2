#include "extras/computer_player.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ballistics/flight.h"
#include "extras/extras_machine.h"
#include "extras/extras_start_up.h"
#include "extras/player_kinds.h"
#include "extras/trial_shot.h"
#include "state/weapons.h"

namespace quadrake::testing {
namespace {

Wind TrueWind(const Game& game) {
    return {game.round.windSignX * game.round.windMagX, game.round.windSignY * game.round.windMagY};
}

float DistanceToPlayer(const Game& game, int player, float x, float y) {
    const auto p = static_cast<std::size_t>(player);
    return std::hypot(x - game.players.posX[p], y - game.players.posY[p]);
}

// A trial shot in the battle's own wind is the flight itself, to the last bit: the same
// arithmetic, only not drawn.
TEST(TrialShotTest, InTheTrueWindItComesDownExactlyWhereTheMissileDoes) {
    const std::vector<Aim> aims{
        {45, 30.9375f, 15}, {30, 200.25f, 12.3f},      {72.1875f, 95.0625f, 9.9f},
        {0.1875f, 0, 0},    {12, 300.375f, 50},        {45, 90, 40},
        {60, 180, 7.5f},    {89.8125f, 359.4375f, 20},
    };
    int lost = 0;
    for (const Aim& aim : aims) {
        SCOPED_TRACE("elevation " + std::to_string(aim.elevation) + " rotation " +
                     std::to_string(aim.rotation) + " power " + std::to_string(aim.power));
        ComputerBattle battle(kSharpType, 4242);
        Game& game = battle.game();
        game.players.elevation[1] = aim.elevation;
        game.players.rotation[1] = aim.rotation;
        game.players.power[1] = aim.power;
        const TrialLanding trial = TrialShot(game, 1, aim, TrueWind(game));
        FlyMissile(game);
        EXPECT_EQ(trial.lost, game.round.missileLost == Yes);
        EXPECT_EQ(trial.x, game.missile.position[1]);
        EXPECT_EQ(trial.y, game.missile.position[2]);
        EXPECT_EQ(trial.z, game.missile.position[3]);
        EXPECT_EQ(trial.t, game.missile.t);
        lost += trial.lost ? 1 : 0;
    }
    // Both ends of a flight are compared: landings and shots off the grid.
    EXPECT_GT(lost, 0);
    EXPECT_LT(lost, static_cast<int>(aims.size()));
}

// The first numbers of the computers' luck after start-up on a seed.
std::array<std::uint32_t, 4> LuckOf(double seed) {
    Machine machine(0);
    Game game(machine);
    StartExtras(game, seed);
    std::array<std::uint32_t, 4> luck{};
    for (std::uint32_t& n : luck) n = game.extras.random();
    return luck;
}

std::uint64_t BitsOf(double seed) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    return bits;
}

TEST(ComputerLuckTest, EveryBitOfTheSeedCounts) {
    struct Case {
        const char* name;
        double a, b;
        std::uint64_t differingBits;  // where the two seeds differ, as the machine holds them
    };
    const Case cases[] = {
        // Whole seconds below 2^21 differ only in the high word: its low word is 0.
        {"2024, 4048", 2024, 4048, 0xFFFFFFFF00000000u},
        {"1, 2", 1, 2, 0xFFFFFFFF00000000u},
        {"0.1 and the next double", 0.1, std::nextafter(0.1, 1.0), 0x00000000FFFFFFFFu},
        {"1e9 + 0.5, 1e9 + 0.25", 1e9 + 0.5, 1e9 + 0.25, 0x00000000FFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t differ = BitsOf(c.a) ^ BitsOf(c.b);
        ASSERT_NE(differ, 0u);
        ASSERT_EQ(differ & ~c.differingBits, 0u);
        EXPECT_NE(LuckOf(c.a), LuckOf(c.b));
        EXPECT_EQ(LuckOf(c.a), LuckOf(c.a));
    }
}

TEST(TargetTest, TheNearestOtherPlayerInPlayTheLowerNumberOnATie) {
    struct Case {
        std::string name;
        std::vector<float> x;  // players 1 to 4 at (x, 0, 0)
        std::vector<float> state;
        int shooter;
        int target;
    };
    const float in = InPlay;
    const float out = KnockedOut;
    const std::vector<Case> cases{
        {"nearest", {0, 20, 16, -25}, {in, in, in, in}, 1, 3},
        {"never itself", {0, 20, 16, -25}, {in, in, in, in}, 3, 2},
        {"the nearest is out", {0, 20, 16, -25}, {in, in, out, in}, 1, 2},
        {"equal distances", {0, 20, -20, 30}, {in, in, in, in}, 1, 2},
        {"equal, the higher numbers", {30, 20, 10, 0}, {in, out, in, in}, 3, 4},
        {"nobody else", {0, 20, 16, -25}, {in, out, out, out}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComputerBattle battle(kFairType, 1);
        Game& game = battle.game();
        game.settings.numPlayers = 4;
        for (std::size_t p = 1; p <= 4; ++p) {
            game.players.posX[p] = c.x[p - 1];
            game.players.posY[p] = 0;
            game.players.posZ[p] = 0;
            game.players.state[p] = c.state[p - 1];
        }
        EXPECT_EQ(TargetOf(game, c.shooter), c.target);
    }
}

// With the wind it has learnt, SHARP's shots come down on its target.
TEST(ComputerPlayerTest, SharpKnowingTheWindHitsItsTarget) {
    int hits = 0;
    const int battles = 40;
    for (int seed = 1; seed <= battles; ++seed) {
        ComputerBattle battle(kSharpType, seed);
        Game& game = battle.game();
        const Wind wind = TrueWind(game);
        game.extras.computers[1] = {wind.x, wind.y, 1};
        const Aim aim = ChooseAim(game, 1);
        const TrialLanding landing = TrialShot(game, 1, aim, wind);
        hits += !landing.lost && DistanceToPlayer(game, 2, landing.x, landing.y) < 1 ? 1 : 0;
    }
    EXPECT_GE(hits, battles * 9 / 10);
}

// One shot is enough for SHARP to read a wind that brings the shot down exactly where it came
// down, in most battles the wind itself (a shot that ends on a steep hillside could have come
// down there after several flight times, each with its own wind). The weaker kinds take in only
// a part of what they think they saw.
TEST(ComputerPlayerTest, SharpReadsTheWindFromOneShotTheOthersCorrectByPart) {
    const int battles = 20;
    int sharpOnTheWind = 0;
    for (int seed = 1; seed <= battles; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        for (const float type : {kEasyType, kFairType, kSharpType}) {
            ComputerBattle battle(type, seed);
            Game& game = battle.game();
            const Aim aim{45, 0, 12};
            game.players.elevation[1] = aim.elevation;
            game.players.rotation[1] = aim.rotation;
            game.players.power[1] = aim.power;
            FlyMissile(game);
            LearnFromShot(game, 1);
            const ComputerMemory& memory = game.extras.computers[1];
            const Wind wind = TrueWind(game);
            EXPECT_EQ(memory.shotsSeen, 1);
            if (type == kSharpType) {
                const TrialLanding again = TrialShot(game, 1, aim, {memory.windX, memory.windY});
                EXPECT_EQ(again.lost, game.round.missileLost == Yes);
                EXPECT_NEAR(again.x, game.missile.position[1], 0.01);
                EXPECT_NEAR(again.y, game.missile.position[2], 0.01);
                const bool onTheWind =
                    std::fabs(memory.windX - wind.x) < 0.05f && std::fabs(memory.windY - wind.y) < 0.05f;
                sharpOnTheWind += onTheWind ? 1 : 0;
            } else {
                // From still air towards its reading, which is never beyond the wind's range.
                const float share = type == kEasyType ? 0.3f : 0.5f;
                EXPECT_LE(std::fabs(memory.windX), share * 1.0001f);
                EXPECT_LE(std::fabs(memory.windY), share * 1.0001f);
            }
        }
    }
    EXPECT_GE(sharpOnTheWind, battles * 8 / 10);
}

// A shot teaches the wind only when it burst where it came down on its course: every direct
// weapon does, the roller (burst in a hollow) and the cluster (its nearest bomblet off the
// shell's course) do not.
TEST(ComputerPlayerTest, OnlyAShotBurstOnItsOwnCourseTeachesTheWind) {
    for (std::size_t weapon = 0; weapon < kWeapons.size(); ++weapon) {
        SCOPED_TRACE(std::string(kWeapons[weapon].name));
        ComputerBattle battle(kSharpType, 6);
        Game& game = battle.game();
        game.extras.arsenal.chosen[1] = static_cast<int>(weapon);
        game.players.elevation[1] = 45;
        game.players.rotation[1] = 0;
        game.players.power[1] = 12;
        FlyMissile(game, kWeapons[weapon]);
        LearnFromShot(game, 1);
        const bool teaches = kWeapons[weapon].flight == WeaponFlight::Direct;
        EXPECT_EQ(game.extras.computers[1].shotsSeen, teaches ? 1 : 0);
        if (!teaches) {
            EXPECT_EQ(game.extras.computers[1].windX, 0);
            EXPECT_EQ(game.extras.computers[1].windY, 0);
        }
    }
}

float FromItself(const Game& game, const TrialLanding& landing) {
    return std::hypot(DistanceToPlayer(game, 1, landing.x, landing.y), landing.z - game.players.posZ[1]);
}

// Walled in by a ring of ground as high as itself or higher, a computer player does not fire a
// shot that comes down next to it: it lobs over the wall, or hits the wall high above itself.
// With its target right beside it, it would rather send its shot off the grid. The big shot, of
// a longer reach, keeps as much farther off.
TEST(ComputerPlayerTest, ItNeverAimsAShotThatComesDownOnItself) {
    // The missile's margin leaves room for the wind it does not know yet; the big shot's case
    // knows the wind, so its shot comes down where it planned, at least 4 units off.
    struct Weapon {
        int index;
        float margin;
        bool knowsTheWind;
    };
    for (const Weapon weapon : {Weapon{0, 2.5f, false}, Weapon{1, 4, true}}) {
        for (const float type : {kEasyType, kFairType, kSharpType}) {
            for (const float wall : {0.0f, 0.5f, 2.0f, 6.0f}) {
                SCOPED_TRACE("type " + std::to_string(type) + ", wall " + std::to_string(wall));
                ComputerBattle battle(type, 8);
                Game& game = battle.game();
                game.extras.arsenal.chosen[1] = weapon.index;
                if (weapon.knowsTheWind) game.extras.computers[1] = {TrueWind(game).x, TrueWind(game).y, 1};
                const int px = ToInt(game.players.posX[1]);
                const int py = ToInt(game.players.posY[1]);
                for (int x = px - 2; x <= px + 2; ++x) {
                    for (int y = py - 2; y <= py + 2; ++y) {
                        if (std::abs(x - px) == 2 || std::abs(y - py) == 2)
                            game.heightMap(x, y) = game.players.posZ[1] + wall;
                    }
                }
                for (int turn = 0; turn < 5; ++turn) {
                    const TrialLanding landing = TrialShot(game, 1, ChooseAim(game, 1), TrueWind(game));
                    if (!landing.lost) {
                        EXPECT_GE(FromItself(game, landing), weapon.margin);
                    }
                }
            }
            SCOPED_TRACE("type " + std::to_string(type) + ", the target beside it");
            ComputerBattle battle(type, 8);
            Game& game = battle.game();
            game.extras.arsenal.chosen[1] = weapon.index;
            if (weapon.knowsTheWind) game.extras.computers[1] = {TrueWind(game).x, TrueWind(game).y, 1};
            game.players.posX[2] = game.players.posX[1] + 2;
            game.players.posY[2] = game.players.posY[1];
            game.players.posZ[2] = HeightAt(game, game.players.posX[2], game.players.posY[2]);
            for (int turn = 0; turn < 5; ++turn) {
                const TrialLanding landing = TrialShot(game, 1, ChooseAim(game, 1), TrueWind(game));
                if (!landing.lost) {
                    EXPECT_GE(FromItself(game, landing), weapon.margin);
                }
            }
        }
    }
}

}  // namespace
}  // namespace quadrake::testing
