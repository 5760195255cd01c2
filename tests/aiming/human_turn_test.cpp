#include "aiming/human_turn.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "aiming/aiming_machine.h"
#include "support/cell_text.h"
#include "support/random_state.h"
#include "view3d/projection.h"

namespace quadrake::testing {
namespace {

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The HUD takes rows 1 to 4, pixel lines 0 to 63.
constexpr int kBelowHud = 64;

int DifferingPixelsBelowHud(const Screen& a, const Screen& b) {
    int count = 0;
    for (int y = kBelowHud; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) count += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
    }
    return count;
}

std::vector<int> PixelsOfColour(const Screen& screen, int colour) {
    std::vector<int> at;
    for (std::size_t i = 0; i < screen.Pixels().size(); ++i) {
        if (screen.Pixels()[i] == colour) at.push_back(static_cast<int>(i));
    }
    return at;
}

TEST(HumanTurnTest, TheFirstTurnOfAPlayerStartsWithTheMouseAtTheTopLeft) {
    AimingMachine m("press\nrelease\n");
    m.inputState.MoveMouse(300, 200, kBattleMode);
    const std::uint32_t random = m.services.RandomState();
    HumanTurn(m.game);
    EXPECT_EQ(m.game.players.elevation[1], 0);
    EXPECT_EQ(m.game.players.rotation[1], 0);
    EXPECT_EQ(m.game.aim.aimMouseY[1], 0);
    EXPECT_EQ(m.game.aim.aimMouseX[1], 0);
    // Two numbers are drawn and thrown away at the start of every turn.
    EXPECT_EQ(m.services.RandomState(), RandomStateAfter(random, 2));
}

TEST(HumanTurnTest, EachPlayerFindsHisOwnAimAgainAtHisNextTurn) {
    // Passes take 2 ms (a key poll and a button poll); each shot fires at a click after the
    // mouse has been read.
    AimingMachine m(
        "mouse 100 200\nwait 4\npress\nrelease\n"
        "wait 10\nmouse 300 50\nwait 4\npress\nrelease\n"
        "wait 10\npress\nrelease\n");
    Game& game = m.game;
    HumanTurn(game);
    game.round.currentPlayer = 2;
    HumanTurn(game);
    EXPECT_EQ(game.players.elevation[2], 9.375f);
    EXPECT_EQ(game.players.rotation[2], 168.75f);
    game.round.currentPlayer = 1;
    HumanTurn(game);
    EXPECT_EQ(game.players.elevation[1], 37.5f);
    EXPECT_EQ(game.players.rotation[1], 56.25f);
    EXPECT_EQ(m.inputState.mouse.y, 200);
    EXPECT_EQ(m.inputState.mouse.x, 100);
}

TEST(HumanTurnTest, AButtonStillDownFiresTheNextTurnAfterItsFirstPass) {
    AimingMachine m("mouse 100 200\nwait 4\npress\nwait 100000\nrelease\n");
    Game& game = m.game;
    HumanTurn(game);
    game.round.currentPlayer = 2;
    const double start = m.headless->NowMs();
    HumanTurn(game);
    EXPECT_EQ(m.headless->NowMs() - start, 2);
    EXPECT_EQ(game.players.elevation[2], 0);
    EXPECT_EQ(game.players.rotation[2], 0);
}

TEST(HumanTurnTest, TheShotTakesTheAnglesOfThePassBeforeTheOneThatFindsTheButtonDown) {
    // The move and the click arrive together, at the key poll of a pass.
    AimingMachine m("mouse 10 20\nwait 10\nmouse 300 400\npress\nrelease\n");
    Game& game = m.game;
    HumanTurn(game);
    EXPECT_EQ(game.players.elevation[1], 3.75f);
    EXPECT_EQ(game.players.rotation[1], 5.625f);
    // The line and the read-outs followed the newest position.
    EXPECT_EQ(game.aim.aimMouseY[1], 400);
    EXPECT_EQ(game.aim.aimMouseX[1], 300);
    const CellText cells;
    EXPECT_EQ(cells.Row(m.screen, 2, 1, 18), "Elevation 75      ");
    EXPECT_EQ(cells.Row(m.screen, 3, 1, 22), "Rotation  168.75      ");
}

TEST(HumanTurnTest, TheMouseAtTheBottomRightGivesTheLargestAngles) {
    AimingMachine m("mouse 9999 9999\nwait 4\npress\nrelease\n");
    HumanTurn(m.game);
    EXPECT_EQ(m.game.players.elevation[1], 89.8125f);
    EXPECT_EQ(m.game.players.rotation[1], 359.4375f);
}

struct PowerCase {
    float start;
    std::vector<std::string> keys;  // script key names
    std::string row4;               // the 25 cells of row 4 after the turn
    float stored;
};

class PowerKeyTest : public ::testing::TestWithParam<PowerCase> {};

TEST_P(PowerKeyTest, PlusAndMinusStepThePowerWithinItsLimitsKeepingOneDecimal) {
    const PowerCase c = GetParam();
    std::string script;
    for (const std::string& key : c.keys) script += "key " + key + "\n";
    // Keys are taken one a pass; the click comes after the last one.
    script += "wait " + std::to_string(2 * c.keys.size() + 4) + "\npress\nrelease\n";
    AimingMachine m(script);
    m.game.players.power[1] = c.start;
    HumanTurn(m.game);
    EXPECT_EQ(m.game.players.power[1], c.stored);
    EXPECT_EQ(CellText().Row(m.screen, 4, 1, 26), c.row4 + "?");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PowerKeyTest,
    ::testing::Values(PowerCase{8.1f, {"+"}, "Power     8.200001" + Blanks(7), 8.2f},
                      PowerCase{8.2f, {"-"}, "Power     8.099999" + Blanks(7), 8.1f},
                      PowerCase{50, {"+"}, "Power     50" + Blanks(13), 50},
                      PowerCase{0, {"-"}, "Power     0" + Blanks(14), 0},
                      // The step is single precision: 0.1 less 0.1 is 0, not the 1.490116E-09
                      // left by a step in double.
                      PowerCase{0.1f, {"-"}, "Power     0" + Blanks(14), 0},
                      PowerCase{15, std::vector<std::string>(10, "+"), "Power     16" + Blanks(13), 16},
                      PowerCase{15, {"-", "-", "+"}, "Power     14.9" + Blanks(11), 14.9f},
                      PowerCase{15, {"esc", "enter", "a", "up", "space"}, "Power     15" + Blanks(13), 15}));

TEST(HumanTurnTest, TheAimingLineFollowsTheMouseAndLeavesNothingBehind) {
    AimingMachine m("wait 20\nmouse 160 0\nwait 20\nmouse 80 240\nwait 20\npress\nrelease\n");
    Game& game = m.game;
    const Screen before = m.screen;
    const float x = game.players.posX[1];
    const float y = game.players.posY[1];
    const float z = game.players.posZ[1];
    // The expected line of each aim, drawn on the scene as it was before the turn.
    const auto lineFor = [&](float e, float r) {
        Screen expected = before;
        const ScreenPoint from = ProjectPoint(x, y, z);
        const ScreenPoint to =
            ProjectPoint(x + CosDeg(e) * CosDeg(r), y + CosDeg(e) * SinDeg(r), z + SinDeg(e));
        expected.DrawLine(from.x, from.y, to.x, to.y, 13);
        return PixelsOfColour(expected, 13);
    };
    std::vector<std::vector<int>> lines;
    std::vector<std::uint64_t> revisions;
    m.host->onPoll = [&] {
        const double now = m.headless->NowMs();
        if (now == 19 || now == 39 || now == 59) lines.push_back(PixelsOfColour(m.screen, 13));
        if (now > 1 && now < 20) revisions.push_back(m.screen.Revision());
    };
    ASSERT_TRUE(PixelsOfColour(before, 13).empty());

    HumanTurn(game);

    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], lineFor(0, 0));   // along +x
    EXPECT_EQ(lines[1], lineFor(0, 90));  // along +y
    EXPECT_EQ(lines[2], lineFor(45, 45));
    EXPECT_FALSE(lines[2].empty());
    // A resting mouse draws nothing.
    EXPECT_EQ(std::count(revisions.begin(), revisions.end(), revisions.front()),
              static_cast<std::ptrdiff_t>(revisions.size()));
    EXPECT_EQ(DifferingPixelsBelowHud(before, m.screen), 0);
    EXPECT_TRUE(PixelsOfColour(m.screen, 13).empty());
}

}  // namespace
}  // namespace quadrake::testing
