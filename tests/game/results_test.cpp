/*
 * Checks the results screen by building a finished game directly, without playing one.
 * ResultsSession starts a machine, fills in scores and states from an Outcome and runs ShowResults
 * against a script of input. It ends either by returning, after OK, or by ProgramEnd when the
 * script runs out, which leaves the screen as it was for the tests to look at.
 */
#include "game/results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/start_up.h"
#include "game/variant.h"
#include "support/menu_session.h"
#include "ui/font.h"

namespace quadrake::testing {
namespace {

struct Outcome {
    float numPlayers;
    // Indexed by player number, so entry 0 is a filler.
    std::array<float, 5> scores;
    int winner;
};

// The results screen of a finished game, shown on a fresh machine with the built font; the
// script runs until OK or until it runs out.
struct ResultsSession {
    ResultsSession(const std::string& script, const Outcome& outcome) : machine(script, 0) {
        Game& game = *machine.game;
        game.programDir = BuiltProgramDir();
        Variant classic;
        // StartUp comes first, so that the outcome's values are written over a started game, and
        // the font is read before ShowResults draws its text.
        StartUp(game, classic);
        ReadFontFile(game, "quadrake.fod");
        game.settings.numPlayers = outcome.numPlayers;
        // Covers all four players, even those beyond numPlayers: the winner is then the only one
        // InPlay.
        for (int player = 1; player <= MaxPlayers; ++player) {
            const auto index = static_cast<std::size_t>(player);
            game.players.score[index] = outcome.scores[index];
            game.players.state[index] = player == outcome.winner ? InPlay : KnockedOut;
        }
        try {
            ShowResults(game, classic);
            returned = true;
        } catch (const ProgramEnd& end) {
            endStatus = end.status;
        }
    }

    Game& game() { return *machine.game; }

    TestMachine machine;
    // Tells the two endings apart: it stays false when ProgramEnd cut ShowResults short, and
    // endStatus is set instead.
    bool returned = false;
    std::optional<int> endStatus;
};

// The cast drops the decimals that to_string would add to a float: 2 gives "2", not "2.000000".
std::string Number(float value) { return std::to_string(static_cast<int>(value)); }

TEST(ResultsTest, ShowsEveryPlayersScoreAndTheWinnerInItsMissileColour) {
    const std::vector<Outcome> outcomes{
        {2, {0, 0, 0, 0, 0}, 2},
        {3, {0, 1, 0, 1, 0}, 3},
        {4, {0, 0, 2, 0, 1}, 2},
        {4, {0, 1, 0, 0, 2}, 4},
    };
    for (const Outcome& outcome : outcomes) {
        SCOPED_TRACE(Number(outcome.numPlayers) + " players, player " + std::to_string(outcome.winner) +
                     " wins");
        // With an empty script the program ends while the screen waits for input, so the finished
        // picture remains.
        ResultsSession session("", outcome);
        Game& game = session.game();
        EXPECT_EQ(session.endStatus, 0);
        EXPECT_EQ(game.screen.Mode(), kMenuMode);
        ExpectRegionShows(game, {22, 22, 118, 36}, {{"RESULTS:", 50, 25, 15, TextStyle::Shadow}});
        for (int player = 1; player <= MaxPlayers; ++player) {
            SCOPED_TRACE("line of player " + std::to_string(player));
            const int y = 25 + 25 * player;
            // Stays empty for a player who is not in the game, so that the region must show no
            // text: with two players, the lines at y 100 and 125 are blank.
            std::vector<TextAt> line;
            if (player <= outcome.numPlayers) {
                const std::string score = Number(outcome.scores[static_cast<std::size_t>(player)]);
                line = {{"PLAYER " + std::to_string(player) + ":", 30, y, 15, TextStyle::Shadow},
                        {score, 90, y, 15, TextStyle::Shadow}};
            }
            ExpectRegionShows(game, {22, y - 1, 118, y + 11}, line);
        }
        const int colour = ToInt(game.settings.missileColour[static_cast<std::size_t>(outcome.winner)]);
        ExpectRegionShows(game, {192, 52, 248, 79},
                          {{"WINNER", 205, 55, 15, TextStyle::Shadow},
                           {"PLAYER " + std::to_string(outcome.winner), 200, 70, colour, TextStyle::Shadow}});
        EXPECT_EQ(game.ButtonCount, 1);
    }
}

// Runs each input twice: alone, when the screen must stay, and followed by a click on OK, when it
// must close. The second run shows that the earlier input has not put the button out of action.
TEST(ResultsTest, OnlyAClickOnOkLeavesTheScreen) {
    struct Case {
        std::string name;
        std::string input;
        // True where the input pushes OK down, even though the release elsewhere does not count as
        // a click.
        bool pressesOk;
    };
    const Point outside{150, 160};
    const std::vector<Case> cases{
        {"Esc", "key esc\n", false},
        {"T", "key t\nkey T\n", false},
        {"Enter (OK only in extras mode)", "key enter\n", false},
        {"a click beside OK", ClickAt(outside), false},
        {"a press on OK released beside it",
         MouseAt(kResultsOk) + "press\nwait 30\n" + MouseAt(outside) + "release\n", true},
        {"a press beside OK released on it",
         MouseAt(outside) + "press\nwait 30\n" + MouseAt(kResultsOk) + "release\n", false},
    };
    const Outcome outcome{2, {0, 0, 0, 0, 0}, 2};
    ResultsSession untouched("", outcome);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = c.input + "wait 100\n";
        ResultsSession waiting(script, outcome);
        EXPECT_FALSE(waiting.returned);
        // The clock must have reached the script's full length, which shows that the screen was
        // still waiting when the input ended.
        EXPECT_GE(waiting.machine.host->NowMs(), ScriptMs(script));
        // OK is raised again after a press released elsewhere: its frame, drawn anew, then covers
        // the shadow of the label's lowest line.
        EXPECT_EQ(waiting.machine.screen.Pixel(205, 121), 15);
        EXPECT_EQ(waiting.machine.screen.Pixel(235, 130), 8);
        // A pressed and raised OK differs slightly from an untouched one, so the whole picture is
        // compared only where OK was never pressed.
        if (!c.pressesOk) {
            EXPECT_TRUE(Differences(waiting.machine.screen, untouched.machine.screen).empty());
        }

        ResultsSession leaving(script + ClickAt(kResultsOk), outcome);
        EXPECT_TRUE(leaving.returned);
    }
}

TEST(ResultsTest, OkClearsTheScreenAndTheButtons) {
    ResultsSession session(ClickAt(kResultsOk), {2, {0, 1, 0, 0, 0}, 1});
    ASSERT_TRUE(session.returned);
    const std::span<const std::uint8_t> pixels = session.machine.screen.Pixels();
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p == 0; }));
    EXPECT_EQ(session.game().ButtonCount, 0);
    // Looks at the button's own entry too, as a count of 0 alone could leave old coordinates
    // behind.
    EXPECT_EQ(session.game().buttons.x2[1], 0);
}

}  // namespace
}  // namespace quadrake::testing
