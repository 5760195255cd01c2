#include "extras/computer_turn.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "aiming/aim_line.h"
#include "extras/extras_machine.h"
#include "extras/player_kinds.h"
#include "machine/number_format.h"
#include "state/weapons.h"
#include "support/cell_text.h"

namespace quadrake::testing {
namespace {

// The HUD takes text rows 1 to 4, pixel lines 0 to 63.
constexpr int kBelowHud = 64;

std::vector<std::uint8_t> BelowHud(const Screen& screen) {
    return std::vector<std::uint8_t>(screen.Pixels().begin() + kBelowHud * screen.Width(),
                                     screen.Pixels().end());
}

std::string ShortForm(const char* label, float value) { return label + FormatNumber(value) + " " + "     "; }

TEST(ComputerTurnTest, TheHudShowsThePlayerAndTheAimItFires) {
    for (const float type : {kEasyType, kFairType, kSharpType}) {
        SCOPED_TRACE("type " + std::to_string(type));
        ComputerBattle battle(type, 31);
        Game& game = battle.game();
        ComputerTurn(game);
        const Screen& screen = game.screen;
        const CellText cells;
        const float elevation = game.players.elevation[1];
        const float rotation = game.players.rotation[1];
        const float power = game.players.power[1];
        EXPECT_EQ(cells.Row(screen, 1, 1, 14), "Player    1   ");
        const std::string e = ShortForm("Elevation", elevation);
        const std::string r = ShortForm("Rotation ", rotation);
        EXPECT_EQ(cells.Row(screen, 2, 1, static_cast<int>(e.size())), e);
        EXPECT_EQ(cells.Row(screen, 3, 1, static_cast<int>(r.size())), r);
        // From the start power of 15 the power moves in tenths, each step shown in the short form.
        const std::string p = power == 15 ? "Power     15" : ShortForm("Power    ", power);
        EXPECT_EQ(cells.Row(screen, 4, 1, static_cast<int>(p.size())), p);
    }
}

TEST(ComputerTurnTest, TheAimIsOneTheControlsCanSet) {
    for (const double seed : {3.0, 17.0, 2024.0, 43210.5}) {
        ComputerBattle battle(kSharpType, seed);
        Game& game = battle.game();
        ComputerTurn(game);
        const float steps[] = {game.players.elevation[1] * 480 / 90, game.players.rotation[1] * 640 / 360,
                               game.players.power[1] * 10};
        for (const float step : steps) EXPECT_EQ(step, std::nearbyint(step)) << "seed " << seed;
        EXPECT_GE(game.players.elevation[1], 0);
        EXPECT_LT(game.players.elevation[1], 90);
        EXPECT_GE(game.players.rotation[1], 0);
        EXPECT_LT(game.players.rotation[1], 360);
        EXPECT_GE(game.players.power[1], 0);
        EXPECT_LE(game.players.power[1], 50);
    }
}

// The line moves over the scene during the turn, as the line of a human turn does, ends on the
// aim that is fired, and is gone when the turn returns.
TEST(ComputerTurnTest, TheAimingLineFollowsTheAimAndLeavesNoTrace) {
    ComputerBattle battle(kFairType, 77, 1);
    Game& game = battle.game();
    const Screen scene = game.screen;
    std::vector<std::vector<std::uint8_t>> pictures;
    battle.host().atDelay = [&] { pictures.push_back(BelowHud(game.screen)); };
    ComputerTurn(game);

    ASSERT_FALSE(pictures.empty());
    int moves = 0;
    for (std::size_t i = 1; i < pictures.size(); ++i) moves += pictures[i] != pictures[i - 1] ? 1 : 0;
    EXPECT_GE(moves, 10) << "the line should move through many places";
    for (const auto& picture : pictures) EXPECT_NE(picture, BelowHud(scene)) << "a line at every pause";
    EXPECT_EQ(BelowHud(game.screen), BelowHud(scene)) << "the line should be gone after the turn";

    // At the end the line shows the aim that is fired, as a human turn would show it.
    Machine reference;
    reference.screen = scene;
    Game drawn(reference);
    drawn.players = game.players;
    SaveAimBlock(drawn, 1);
    ShowAimLine(drawn, 1, game.players.elevation[1], game.players.rotation[1]);
    EXPECT_EQ(pictures.back(), BelowHud(reference.screen));
}

TEST(ComputerTurnTest, TheAimMovesForASecondAtPaceOneAndTakesNoTimeAtPaceZero) {
    for (const double pace : {1.0, 0.5, 0.0}) {
        SCOPED_TRACE("pace " + std::to_string(pace));
        ComputerBattle battle(kEasyType, 5, pace);
        ComputerTurn(battle.game());
        const std::vector<double>& delays = battle.host().delays;
        EXPECT_NEAR(std::accumulate(delays.begin(), delays.end(), 0.0), pace, 1e-9);
        if (pace == 0) {
            EXPECT_TRUE(delays.empty());
        }
        EXPECT_EQ(battle.host().polls, 0)
            << "the turn itself reads no input: the turn cycle watches the keyboard";
        ASSERT_FALSE(battle.host().statuses.empty());
        EXPECT_EQ(battle.host().statuses.back(), "player 1 (EASY) aiming");
    }
}

// The turn chooses among the weapons the player still has and shows the choice where a human's
// shows: a FAIR player that has not yet seen the wind takes its cluster, but only while one is
// left, and never a weapon it holds none of.
TEST(ComputerTurnTest, ItChoosesAWeaponItHasAndShowsItOnTheHud) {
    struct Case {
        std::string name;
        std::array<int, kWeapons.size()> stock;
        std::string shown;
    };
    const std::vector<Case> cases{
        {"a cluster left", {0, 0, 2, 0, 0, 0}, "WEAPON: CLUSTER  2       "},
        {"the last cluster", {0, 0, 1, 0, 0, 0}, "WEAPON: CLUSTER  1       "},
        {"no cluster left", {0, 0, 0, 0, 0, 0}, "WEAPON: MISSILE          "},
        {"only a digger, no sure shot yet", {0, 0, 0, 0, 0, 2}, "WEAPON: MISSILE          "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComputerBattle battle(kFairType, 31);
        Game& game = battle.game();
        game.extras.arsenal.stock[1] = c.stock;
        ComputerTurn(game);
        EXPECT_EQ(CellText().Row(game.screen, 4, 56, 25), c.shown);
        EXPECT_EQ(game.extras.arsenal.stock[1], c.stock) << "the shot, not the choice, uses one";
    }
}

// The computer's mistakes come from its own generator: the game's draws two numbers and leaves
// them unused, as in a human turn, so the battlefield and the blasts come out as with humans.
TEST(ComputerTurnTest, TheGamesGeneratorRunsAsInAHumanTurn) {
    ComputerBattle battle(kEasyType, 99);
    Game& game = battle.game();
    const std::uint32_t start = game.services.RandomState();
    ComputerTurn(game);
    const std::uint32_t afterTurn = game.services.RandomState();
    EXPECT_EQ(afterTurn, (((start * 214013u + 2531011u) % 16777216u) * 214013u + 2531011u) % 16777216u);
    EXPECT_GT(game.extras.randomDraws, 0u);
}

}  // namespace
}  // namespace quadrake::testing
