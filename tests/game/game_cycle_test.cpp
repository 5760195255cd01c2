#include "game/game_cycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "game/variant.h"
#include "json/state_dump.h"
#include "machine/random.h"
#include "support/golden.h"
#include "support/menu_session.h"

namespace quadrake::testing {
namespace {

// The whole program on a fresh machine, its menu font looked for in programDir, until the
// program ends (by Esc, "QUIT", or the script running out at the next poll). Without pauses
// unless a pace is given.
struct ProgramRun {
    explicit ProgramRun(const std::string& script,
                        const std::filesystem::path& programDir = BuiltProgramDir(), double pace = 0)
        : machine(script, pace) {
        machine.game->programDir = programDir;
        try {
            Variant classic;
            RunProgram(*machine.game, classic);
        } catch (const ProgramEnd& end) {
            endStatus = end.status;
        }
    }

    Game& game() { return *machine.game; }

    TestMachine machine;
    std::optional<int> endStatus;
};

bool HeightMapIsFlat(const Game& game) {
    for (int x = gridXLo; x <= gridXHi; ++x) {
        for (int y = gridYLo; y <= gridYHi; ++y) {
            if (game.heightMap(x, y) != 0) return false;
        }
    }
    return true;
}

bool SameHeightMap(const Game& a, const Game& b) {
    for (int x = gridXLo; x <= gridXHi; ++x) {
        for (int y = gridYLo; y <= gridYHi; ++y) {
            if (a.heightMap(x, y) != b.heightMap(x, y)) return false;
        }
    }
    return true;
}

// START, then player 1 turns the power down to 0 and fires: the missile falls back onto its own
// launcher, player 1 is out and player 2 wins with no score. The script leaves the game on the
// results screen.
std::string GameWherePlayerOneHitsItself() {
    return ClickAt(kStartTab) + "wait 200\n" + Repeat("key -\n", 160) +
           "wait 1000\nclick 320 240\nwait 1000\n";
}

TEST(GameCycleTest, QuittingFromTheFirstMenuDrawsNoBattlefield) {
    // Start-up seeds the generator from the clock, at noon on the virtual clock, and nothing
    // draws a random number after that.
    Random seededOnly;
    seededOnly.SeedRandom(static_cast<float>(43200));
    for (const std::string& script : {std::string("key esc\n"), ClickAt(kQuitTab)}) {
        SCOPED_TRACE(script);
        ProgramRun run(script + "wait 500\n" + ClickAt(kStartTab) + "wait 500\n");
        EXPECT_EQ(run.endStatus, 0);
        EXPECT_EQ(run.game().screen.Mode(), kMenuMode);
        EXPECT_TRUE(HeightMapIsFlat(run.game()));
        EXPECT_EQ(run.machine.services.RandomState(), seededOnly.State());
    }
}

// START answers on the press; the first turn must not take the finger still on the button for a
// shot.
TEST(GameCycleTest, TheBattleBeginsOnlyOnceStartIsReleased) {
    ProgramRun run(MouseAt(kStartTab) + "press\nwait 400\nrelease\nwait 500\n");
    Game& game = run.game();
    EXPECT_EQ(run.endStatus, 0);
    EXPECT_EQ(game.screen.Mode(), kBattleMode);
    EXPECT_FALSE(HeightMapIsFlat(game));
    // Player 1 is still aiming: no missile has flown and nobody is out.
    EXPECT_EQ(game.round.currentPlayer, 1);
    EXPECT_EQ(game.missile.position, (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(game.players.state[1], InPlay);
    EXPECT_EQ(game.players.state[2], InPlay);
}

TEST(GameCycleTest, ResultsScreenOfAGameWonByPlayerTwo) {
    ProgramRun run(GameWherePlayerOneHitsItself());
    Game& game = run.game();
    EXPECT_EQ(game.players.state[1], KnockedOut);
    EXPECT_EQ(game.players.state[2], InPlay);
    EXPECT_EQ(game.players.score[1], 0);
    EXPECT_EQ(game.players.score[2], 0);
    ExpectScreenMatchesGolden(game.screen, "results_player2_wins");
}

// The classic game has one weapon: the wheel and Tab, in the menu and the battle, change nothing.
TEST(GameCycleTest, TheWheelAndTabChangeNothingInTheClassicGame) {
    const std::string turns = "wheel down\nkey tab\nwait 20\nwheel up\nwheel up\nkey shift-tab\n";
    ProgramRun plain(GameWherePlayerOneHitsItself());
    ProgramRun turned(turns + ClickAt(kStartTab) + turns + "wait 200\n" + turns + Repeat("key -\n", 160) +
                      "wait 1000\n" + turns + "click 320 240\nwait 1000\n");
    EXPECT_EQ(StateDump(turned.game()), StateDump(plain.game()));
    EXPECT_TRUE(std::equal(turned.game().screen.Pixels().begin(), turned.game().screen.Pixels().end(),
                           plain.game().screen.Pixels().begin()));
    ExpectScreenMatchesGolden(turned.game().screen, "results_player2_wins");
}

// A click while the game reads no buttons, during a missile's flight or a blast, acts on nothing
// later: the next player's turn does not fire at once, the results screen waits for its OK.
struct LateClickCase {
    const char* name;
    std::string afterTheShot;  // the script from player 1's click that fires on
};

void PrintTo(const LateClickCase& c, std::ostream* os) { *os << c.name; }

class LateClickTest : public ::testing::TestWithParam<LateClickCase> {};

TEST_P(LateClickTest, AClickDuringTheFlightIsNoShotOfTheNextPlayer) {
    // Player 1's missile lands far from everyone; player 2 has not touched his aim (elevation 0:
    // fired at once, it would knock him out).
    ProgramRun run(ClickAt(kStartTab) + "wait 500\nmouse 320 200\nwait 200\nclick 320 200\n" +
                       GetParam().afterTheShot + "wait 20000\n",
                   BuiltProgramDir(), 1);
    Game& game = run.game();
    EXPECT_EQ(run.endStatus, 0);
    EXPECT_EQ(game.round.currentPlayer, 2) << "player 2 is aiming";
    EXPECT_EQ(game.players.state[1], InPlay);
    EXPECT_EQ(game.players.state[2], InPlay);
    EXPECT_NE(game.round.roundOver, Yes);
}

INSTANTIATE_TEST_SUITE_P(Clicks, LateClickTest,
                         ::testing::Values(LateClickCase{"OneMoreClickWhileTheMissileFlies",
                                                         "wait 100\nclick 320 200\n"},
                                           LateClickCase{"ADoubleClickToFire", "click 320 200\n"}),
                         [](const ::testing::TestParamInfo<LateClickCase>& info) { return info.param.name; });

TEST(GameCycleTest, AClickDuringTheLastBlastDoesNotSkipTheResults) {
    // Player 1 knocks himself out; well into the blast the player clicks where OK is about to be.
    const std::string shotAtHimself =
        ClickAt(kStartTab) + "wait 200\n" + Repeat("key -\n", 160) + "wait 1000\nclick 320 240\nwait 3500\n";
    ProgramRun run(shotAtHimself + "click " + std::to_string(2 * kResultsOk.x) + " " +
                       std::to_string(kResultsOk.y) + "\nwait 2000\n",
                   BuiltProgramDir(), 1);
    Game& game = run.game();
    EXPECT_EQ(run.endStatus, 0);
    EXPECT_EQ(game.players.state[1], KnockedOut);
    EXPECT_EQ(game.screen.Mode(), kMenuMode);
    EXPECT_EQ(game.ButtonCount, 1) << "the results screen, with its one button OK, is still shown";
}

// After the results the menu opens again on its first page with the settings of the game just
// played, and the next battlefield is a new one.
TEST(GameCycleTest, TheNextGameKeepsTheSettingsAndGetsANewBattlefield) {
    const std::string firstMenu = ClickAt(kPhysicsTab) + ClickAt({245, 67});
    ProgramRun firstGame(firstMenu + ClickAt(kStartTab) + "wait 500\n");
    ProgramRun secondGame(firstMenu + GameWherePlayerOneHitsItself() + ClickAt(kResultsOk) + "wait 500\n" +
                          ClickAt(kStartTab) + "wait 500\n");
    EXPECT_EQ(firstGame.game().screen.Mode(), kBattleMode);
    EXPECT_EQ(secondGame.game().screen.Mode(), kBattleMode);
    EXPECT_EQ(secondGame.game().settings.gravity, 9.9f);
    EXPECT_EQ(secondGame.game().menu.currentPage, 1);
    EXPECT_EQ(secondGame.game().players.state[1], InPlay) << "the second game has begun";
    EXPECT_FALSE(HeightMapIsFlat(firstGame.game()));
    EXPECT_FALSE(SameHeightMap(firstGame.game(), secondGame.game()));
}

// With a broken font the menu shows little or no text, but its tabs, controls and " START "
// work as ever.
TEST(GameCycleTest, MenusWorkWithAMissingOrBrokenFontFile) {
    std::ifstream builtFile(BuiltProgramDir() / "quadrake.fod", std::ios::binary);
    const std::string font((std::istreambuf_iterator<char>(builtFile)), std::istreambuf_iterator<char>());
    ASSERT_GE(font.size(), 720u);
    std::string withMark = font;
    withMark[300] = 26;
    struct Case {
        std::string name;
        std::optional<std::string> content;
    };
    const std::vector<Case> cases{
        {"missing", std::nullopt},
        {"empty", ""},
        {"100 bytes", font.substr(0, 100)},
        {"end mark at byte 300", withMark},
    };
    const std::string script = ClickAt(kPhysicsTab) + ClickAt({245, 67}) + ClickAt(kGeologyTab) +
                               ClickAt({188, 67}) + ClickAt(kStartTab) + "wait 500\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path dir =
            std::filesystem::path(::testing::TempDir()) / ("quadrake-font-" + c.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        if (c.content) std::ofstream(dir / "quadrake.fod", std::ios::binary) << *c.content;
        ProgramRun run(script, dir);
        Game& game = run.game();
        EXPECT_EQ(run.endStatus, 0);
        EXPECT_EQ(game.settings.gravity, 9.9f);
        EXPECT_EQ(game.settings.trace, Trace::On);
        EXPECT_EQ(game.menu.currentPage, 3);
        EXPECT_EQ(game.screen.Mode(), kBattleMode);
        EXPECT_FALSE(HeightMapIsFlat(game));
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace quadrake::testing
