// The arsenal in a battle of extras mode: each weapon chosen with Tab and fired, its blast
// reshaping the ground, the scene drawn anew with the players standing on the new ground, their
// numbers and the landing crosses on it.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "extras/arsenal.h"
#include "extras/extras_machine.h"
#include "extras/player_kinds.h"
#include "extras/screen_pixels.h"
#include "game/game_cycle.h"
#include "support/cell_text.h"
#include "support/golden.h"
#include "support/menu_session.h"

namespace quadrake::testing {
namespace {

// Three human players on seed 2024; player 1's shot at the mouse (337, 346) with power 15 comes
// down 2.729 from player 2. Before it he chooses his weapon with Tab.
std::string FirstShotWith(std::size_t weapon) {
    std::string script =
        "wait 300\nclick 430 97\nwait 300\nclick 130 146\nwait 500\nmouse 337 346\nwait 100\n";
    for (std::size_t i = 0; i < weapon; ++i) script += "key tab\nwait 10\n";
    return script + "click 337 346\nwait 30000\nmouse 100 200\nwait 200\n";
}

void RunUntilTheScriptEnds(ExtrasMachine& m) {
    m.game.seed = 2024;
    m.game.programDir = BuiltProgramDir();
    try {
        RunProgram(m.game, m.variant);
    } catch (const ProgramEnd&) {
    }
}

struct Aftermath {
    std::size_t weapon;
    const char* golden;
    std::string readOut;  // row 5
    int next;             // the player to move after the shot
};

class ArsenalBattleTest : public ::testing::TestWithParam<Aftermath> {};

TEST_P(ArsenalBattleTest, EachWeaponsBlastReshapesTheGroundAndTheSceneStandsOnIt) {
    const Aftermath& c = GetParam();
    ExtrasMachine m(FirstShotWith(c.weapon), 1);
    RunUntilTheScriptEnds(m);
    Game& game = m.game;
    ASSERT_EQ(m.host->statuses.back(), "player " + std::to_string(c.next) + " aiming");
    // His shot used one of his weapon, and the read-out names it.
    EXPECT_EQ(game.extras.arsenal.stock[1][c.weapon], kStartingStock - 1);
    EXPECT_EQ(CellText().Row(game.screen, 5, 1, 32), c.readOut + std::string(32 - c.readOut.size(), ' '));
    // Every player stands on the ground as it is now.
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(game.players.posZ[p],
                  game.heightMap(ToInt(game.players.posX[p]), ToInt(game.players.posY[p])))
            << "player " << p;
    }
    // Player 1's cross stands on the ground at his landing.
    const BattleMarks& marks = game.extras.marks;
    ASSERT_TRUE(marks.crossShown[1]);
    const PixelPoint cross = ViewPixel(game, ProjectPoint(marks.crossX[1], marks.crossY[1],
                                                          HeightAt(game, marks.crossX[1], marks.crossY[1])));
    EXPECT_EQ(marks.crossCornerX[1], cross.x - 4);
    EXPECT_EQ(marks.crossCornerY[1], cross.y - 4);
    EXPECT_EQ(game.screen.Pixel(cross.x, cross.y), 15);
    ExpectScreenMatchesGolden(game.screen, std::string("extras/") + c.golden);
}

void PrintTo(const Aftermath& c, std::ostream* out) { *out << c.golden; }

INSTANTIATE_TEST_SUITE_P(
    Weapons, ArsenalBattleTest,
    ::testing::Values(Aftermath{1, "aftermath_big_shot", "BIG SHOT NEAR PLAYER 2  2.729", 2},
                      Aftermath{2, "aftermath_cluster", "CLUSTER NEAR PLAYER 2  .579", 3},
                      // It rolls on from its landing 2.729 from player 2 to a hollow further off.
                      Aftermath{3, "aftermath_roller", "ROLLER NEAR PLAYER 2  3.606", 2},
                      Aftermath{4, "aftermath_dirt_ball", "DIRT BALL NEAR PLAYER 2  2.729", 2},
                      Aftermath{5, "aftermath_digger", "DIGGER NEAR PLAYER 2  2.729", 2}));

// The wheel chooses only while a player aims: turned in the menu or during a flight it chooses
// nothing at the next turn.
TEST(ArsenalGameTest, TheWheelTurnedBeforeATurnChoosesNothing) {
    std::string script = "wait 300\nwheel down\nclick 430 97\nwait 300\nwheel down\nclick 130 146\n";
    script +=
        "wait 500\nmouse 337 346\nwait 100\nclick 337 346\nwait 300\nwheel down\nwheel down\nwait 30000\n";
    ExtrasMachine m(script, 1);
    RunUntilTheScriptEnds(m);
    ASSERT_EQ(m.host->statuses.back(), "player 2 aiming");
    EXPECT_EQ(m.game.extras.arsenal.chosen[1], 0);
    EXPECT_EQ(m.game.extras.arsenal.chosen[2], 0);
    EXPECT_EQ(CellText().Row(m.game.screen, 5, 1, 24), "NEAREST: PLAYER 2  2.729");
}

// A match's players start with kStartingStock of every weapon but the missile; a shot uses one of
// the weapon chosen, and what is left goes into the match's next battle with the missile chosen.
TEST(ArsenalGameTest, TheStockOfAMatchIsUsedUpShotByShotAndCarriedIntoItsNextBattle) {
    ComputerBattle battle(kHumanType, 5);
    Game& game = battle.game();
    ExtrasVariant& variant = battle.extras.variant;
    variant.StartMatch(game);
    EXPECT_EQ(game.extras.arsenal.stock[1], (std::array<int, kWeapons.size()>{0, 2, 2, 2, 2, 2}));
    game.extras.arsenal.chosen[1] = 2;
    variant.ShotFired(game, 1);
    EXPECT_EQ(&variant.WeaponOf(game, 1), &kWeapons[2]);
    variant.ShotFired(game, 1);
    game.round.missileLost = Yes;
    variant.ShotLanded(game, 1, false);
    // The last cluster fired: the choice moves on to the roller.
    EXPECT_EQ(game.extras.arsenal.chosen[1], 3);
    EXPECT_EQ(game.extras.arsenal.stock[1][2], 0);
    variant.StartBattle(game);
    EXPECT_EQ(game.extras.arsenal.chosen[1], 0);
    EXPECT_EQ(game.extras.arsenal.stock[1], (std::array<int, kWeapons.size()>{0, 2, 0, 2, 2, 2}));
    EXPECT_EQ(game.extras.arsenal.stock[2], (std::array<int, kWeapons.size()>{0, 2, 2, 2, 2, 2}));
}

// The script of the recording test (e2e.arsenal_record_replay): every weapon is fired once.
TEST(ArsenalGameTest, TheRecordedGameFiresEveryWeapon) {
    std::ifstream file(std::string(QUADRAKE_TEST_DATA) + "/e2e/scripts/arsenal_game.txt");
    const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(script.empty());
    ExtrasMachine m(script, 1, {kHumanType, kHumanType, kHumanType});
    RunUntilTheScriptEnds(m);
    std::array<int, kWeapons.size()> fired{};
    for (int p = 1; p <= 3; ++p) {
        for (std::size_t w = 1; w < kWeapons.size(); ++w)
            fired[w] += kStartingStock - m.game.extras.arsenal.stock[static_cast<std::size_t>(p)][w];
    }
    EXPECT_EQ(fired, (std::array<int, kWeapons.size()>{0, 1, 1, 1, 1, 1}));
    // The missile was the sixth shot: player 3's, of the second round, and nobody is out yet.
    EXPECT_EQ(m.host->statuses.back(), "player 1 aiming");
    EXPECT_EQ(PlayersInPlay(m.game), 3);
}

}  // namespace
}  // namespace quadrake::testing
