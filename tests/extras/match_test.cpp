// Matches of extras mode: the match's table and its winner, the battles played one after the
// other from the results' OK, the results screen of each battle, the menu's match length, and a
// match left with Esc and Y.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "extras/extras_machine.h"
#include "extras/match.h"
#include "extras/match_results.h"
#include "extras/player_kinds.h"
#include "game/game_cycle.h"
#include "game/results.h"
#include "json/extras_dump.h"
#include "json/state_dump.h"
#include "support/golden.h"
#include "support/menu_session.h"
#include "support/variant_of.h"

namespace quadrake::testing {
namespace {

const std::string kStart = ClickAt(kStartTab);
const std::string kOk = ClickAt(kResultsOk);
// The match length's arrows on the players page of extras mode.
constexpr Point kLonger{215, 150};
constexpr Point kShorter{225, 150};

void RunUntilTheScriptEnds(ExtrasMachine& m) {
    Game& game = m.game;
    game.programDir = BuiltProgramDir();
    try {
        RunProgram(game, m.variant);
    } catch (const ProgramEnd&) {
    }
}

// A match table of three players, players 1 to 3 as in the game's tables.
MatchRecord Table(std::array<int, 3> won, std::array<int, 3> scored) {
    MatchRecord match;
    for (std::size_t p = 1; p <= 3; ++p) {
        match.battlesWon[p] = won[p - 1];
        match.totalScore[p] = scored[p - 1];
    }
    return match;
}

TEST(MatchTest, TheWinnerHasMostBattlesWonThenTheHighestTotalScore) {
    struct Case {
        const char* name;
        MatchRecord match;
        std::vector<int> winners;
    };
    const std::vector<Case> cases = {
        {"most battles won", Table({1, 2, 0}, {5, 2, 0}), {2}},
        {"the first player ahead", Table({3, 1, 2}, {3, 4, 9}), {1}},
        {"the last player ahead", Table({0, 1, 2}, {1, 2, 3}), {3}},
        {"level on battles: the higher total score", Table({1, 1, 1}, {2, 3, 2}), {2}},
        {"level on battles, a later player scoring more", Table({2, 2, 0}, {2, 4, 6}), {2}},
        {"level on both: drawn between them", Table({2, 0, 2}, {3, 1, 3}), {1, 3}},
        {"all three level", Table({1, 1, 1}, {1, 1, 1}), {1, 2, 3}},
        {"a leader found after a level pair", Table({1, 1, 2}, {2, 2, 2}), {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine machine(0);
        Game game(machine);
        game.settings.numPlayers = 3;
        game.extras.match = c.match;
        game.extras.match.battlesWon[4] = 9;  // player 4 plays no part in a match of three
        EXPECT_EQ(MatchWinners(game), c.winners);
    }
}

TEST(MatchTest, ABattleCountsForThePlayerLeftAndAddsEveryPlayersPoints) {
    Machine machine(0);
    Game game(machine);
    game.settings.numPlayers = 3;
    game.extras.matchLength = 2;
    StartMatch(game);
    game.players.score = {0, 1, 0, 1, 7};  // player 4 is not in the game
    game.players.state = {0, KnockedOut, KnockedOut, InPlay, InPlay};
    RecordBattle(game);
    EXPECT_TRUE(MatchGoesOn(game));
    game.players.score = {0, 2, 0, 0, 7};
    game.players.state = {0, InPlay, KnockedOut, KnockedOut, InPlay};
    RecordBattle(game);
    EXPECT_FALSE(MatchGoesOn(game));
    const MatchRecord& match = game.extras.match;
    EXPECT_EQ(match.battlesPlayed, 2);
    EXPECT_EQ(match.battlesWon, (std::array<int, 5>{0, 1, 0, 1, 0}));
    EXPECT_EQ(match.totalScore, (std::array<int, 5>{0, 3, 0, 1, 0}));
    EXPECT_EQ(MatchWinners(game), (std::vector<int>{1}));
    StartMatch(game);
    EXPECT_EQ(game.extras.match.battlesPlayed, 0);
    EXPECT_EQ(game.extras.match.totalScore, (std::array<int, 5>{}));
}

// Three computer players on seed 3 play a match of three battles; at pace 0 a battle passes
// between two polls. The script ends on the results of the given battle.
std::unique_ptr<ExtrasMachine> MatchUpToResults(int battle) {
    std::string script =
        "wait 300\n" + ClickAt(kLonger) + ClickAt(kLonger) + "wait 100\n" + kStart + "wait 100\n";
    for (int b = 1; b < battle; ++b) script += kOk + "wait 100\n";
    auto m = std::make_unique<ExtrasMachine>(script, 0, std::vector<float>{kSharpType, kEasyType, kFairType});
    m->game.seed = 3;
    RunUntilTheScriptEnds(*m);
    return m;
}

TEST(MatchTest, AMatchOfThreeBattlesShowsEachBattlesResultsWithTheMatchsTable) {
    for (int battle = 1; battle <= 3; ++battle) {
        SCOPED_TRACE("battle " + std::to_string(battle));
        const std::unique_ptr<ExtrasMachine> played = MatchUpToResults(battle);
        ExtrasMachine& m = *played;
        // No menu between the battles: the results' OK starts the next one.
        std::vector<std::string> expected{"main menu"};
        for (int b = 1; b <= battle; ++b) expected.push_back("results");
        std::vector<std::string> shown;
        for (const std::string& status : m.host->statuses)
            if (status == "main menu" || status == "results") shown.push_back(status);
        EXPECT_EQ(shown, expected);
        const nlohmann::json match = ExtrasDump(m.game.extras)["match"];
        EXPECT_EQ(match["length"], 3);
        EXPECT_EQ(match["battlesPlayed"], battle);
        const auto won = match["battlesWon"].get<std::vector<int>>();
        EXPECT_EQ(won[0] + won[1] + won[2], battle);
        EXPECT_EQ(won[3], 0);
        ExpectScreenMatchesGolden(m.game.screen, "extras/match_battle_" + std::to_string(battle) + "_of_3");
    }
}

TEST(MatchTest, FourComputerPlayersEndAMatchOfThreeDrawnBetweenTwo) {
    // Seed 4: players 1, 2 and 3 win a battle each, and players 1 and 2 score 4 points each.
    ExtrasMachine m("wait 300\n" + Repeat(ClickAt(kLonger), 2) + "wait 100\n" + kStart + "wait 100\n" +
                        Repeat(kOk + "wait 100\n", 2),
                    0, {kEasyType, kEasyType, kEasyType, kEasyType});
    m.game.seed = 4;
    RunUntilTheScriptEnds(m);
    ASSERT_EQ(m.game.extras.match.battlesPlayed, 3);
    EXPECT_EQ(MatchWinners(m.game), (std::vector<int>{1, 2}));
    EXPECT_EQ(m.game.extras.match.battlesWon, (std::array<int, 5>{0, 1, 1, 1, 0}));
    ExpectScreenMatchesGolden(m.game.screen, "extras/match_drawn");
}

TEST(MatchTest, AfterTheLastBattleOkGoesBackToTheMainMenu) {
    ExtrasMachine m("wait 300\n" + ClickAt(kLonger) + "wait 100\n" + kStart + "wait 100\n" + kOk +
                        "wait 100\n" + kOk + "wait 100\n",
                    0, {kSharpType, kFairType});
    m.game.seed = 4;
    RunUntilTheScriptEnds(m);
    EXPECT_EQ(m.host->statuses.back(), "main menu");
    EXPECT_EQ(m.game.extras.match.battlesPlayed, 2);
    EXPECT_EQ(m.game.extras.matchLength, 2) << "the menu keeps the match length";
}

// With the keyboard alone: Enter is START in the menu and OK on the results, and only a key typed
// once the screen shows counts there.
TEST(MatchTest, EnterStartsTheMatchAndPassesTheResultsOnceTheyShow) {
    const std::string longer = "wait 300\n" + ClickAt(kLonger) + "wait 100\n";
    const auto shown = [](const ExtrasMachine& m) {
        std::vector<std::string> screens;
        for (const std::string& status : m.host->statuses)
            if (status == "main menu" || status == "results") screens.push_back(status);
        return screens;
    };
    // One Enter after the other: the first starts, the second passes battle 1's results.
    ExtrasMachine apart(longer + "key enter\nwait 100\nkey enter\nwait 100\n", 0, {kSharpType, kFairType});
    apart.game.seed = 4;
    RunUntilTheScriptEnds(apart);
    EXPECT_EQ(shown(apart), (std::vector<std::string>{"main menu", "results", "results"}));
    EXPECT_EQ(apart.game.extras.match.battlesPlayed, 2);

    // Two Enters at once: at pace 0 the battle is over before the second is read, and the results
    // forget it, as they forget the repeats of an Enter held for the last shot.
    ExtrasMachine together(longer + "key enter\nkey enter\nwait 100\n", 0, {kSharpType, kFairType});
    together.game.seed = 4;
    RunUntilTheScriptEnds(together);
    EXPECT_EQ(shown(together), (std::vector<std::string>{"main menu", "results"}));
    EXPECT_EQ(together.game.extras.match.battlesPlayed, 1);
}

// The results screen of three players, player 2 the winner, in classic or extras mode; the
// screen as it waits for OK.
std::vector<Point> ResultsDifferFromClassic(const std::function<void(Game&)>& match) {
    const auto results = [](bool extras, const std::function<void(Game&)>& set) {
        auto m = std::make_unique<TestMachine>("wait 100\n", 0);
        Game& game = *m->game;
        game.programDir = BuiltProgramDir();
        Variant classic;
        StartUp(game, classic);
        ReadFontFile(game, "quadrake.fod");
        game.settings.numPlayers = 3;
        game.players.score = {0, 1, 2, 0, 0};
        game.players.state = {0, KnockedOut, InPlay, KnockedOut, InPlay};
        if (set) set(game);
        try {
            ShowResults(game, *VariantOf(extras));
        } catch (const ProgramEnd&) {
        }
        return m;
    };
    const auto classic = results(false, {});
    const auto extras = results(true, match);
    return Differences(classic->screen, extras->screen);
}

TEST(MatchTest, AOneBattleMatchShowsTheResultsOfTheClassicGame) {
    EXPECT_TRUE(ResultsDifferFromClassic([](Game& game) {
                    game.extras.matchLength = 1;
                    game.extras.match = Table({0, 1, 0}, {1, 2, 0});
                    game.extras.match.battlesPlayed = 1;
                }).empty());
}

TEST(MatchTest, AMatchsPartsLieAboveAndBelowTheBattlesResults) {
    const std::vector<Point> differences = ResultsDifferFromClassic([](Game& game) {
        game.extras.matchLength = 3;
        game.extras.match = Table({0, 1, 0}, {1, 2, 0});
        game.extras.match.battlesPlayed = 1;
    });
    ASSERT_FALSE(differences.empty());
    for (const Point& p : differences) EXPECT_TRUE(p.y < 20 || p.y > 140) << p.x << ", " << p.y;
}

TEST(MatchTest, ADrawnMatchNamesThePlayersLevelAtTheTopInTheirColours) {
    TestMachine m("", 0);
    Game& game = *m.game;
    game.programDir = BuiltProgramDir();
    Variant classic;
    StartUp(game, classic);
    ReadFontFile(game, "quadrake.fod");
    game.screen.SetScreenMode(kMenuMode);
    game.settings.numPlayers = 3;
    game.extras.matchLength = 2;
    game.extras.match = Table({1, 0, 1}, {2, 1, 2});
    game.extras.match.battlesPlayed = 2;
    DrawMatchResults(game);
    const int colour1 = ToInt(game.settings.missileColour[1]);
    const int colour3 = ToInt(game.settings.missileColour[3]);
    ExpectRegionShows(game, {21, 181, 299, 193},
                      {{"MATCH DRAWN:", 30, 183, 15, TextStyle::Shadow},
                       {"PLAYER 1", 100, 183, colour1, TextStyle::Shadow},
                       {"PLAYER 3", 200, 183, colour3, TextStyle::Shadow}});
    ExpectRegionShows(game, {21, 159, 299, 180},
                      {{"BATTLES WON:", 30, 161, 15, TextStyle::Shadow},
                       {"1", 115, 161, 15, TextStyle::Shadow},
                       {"0", 165, 161, 15, TextStyle::Shadow},
                       {"1", 215, 161, 15, TextStyle::Shadow},
                       {"TOTAL SCORE:", 30, 172, 15, TextStyle::Shadow},
                       {"2", 115, 172, 15, TextStyle::Shadow},
                       {"1", 165, 172, 15, TextStyle::Shadow},
                       {"2", 215, 172, 15, TextStyle::Shadow}});
}

// The players page of extras mode after the script.
std::unique_ptr<ExtrasMachine> PlayersPageAfter(const std::string& script) {
    auto m = std::make_unique<ExtrasMachine>("wait 100\n" + script + "wait 100\n");
    Game& game = m->game;
    game.programDir = BuiltProgramDir();
    StartUp(game, m->variant);
    ReadFontFile(game, "quadrake.fod");
    game.screen.SetScreenMode(kMenuMode);
    try {
        MainMenu(game, m->variant);
    } catch (const ProgramEnd&) {
    }
    return m;
}

std::string Hold(Point at, int ms) {
    return MouseAt(at) + "press\nwait " + std::to_string(ms) + "\nrelease\nwait 30\n";
}

TEST(MatchTest, TheMenusArrowsStepTheMatchLengthFromOneToNine) {
    struct Case {
        const char* name;
        std::string script;
        int length;
    };
    const std::vector<Case> cases = {
        {"one battle at first", "", 1},
        {"one click longer", ClickAt(kLonger), 2},
        {"never shorter than one", ClickAt(kShorter), 1},
        {"never longer than nine", Repeat(ClickAt(kLonger), 11), 9},
        {"longer and shorter", Repeat(ClickAt(kLonger), 4) + ClickAt(kShorter), 4},
        {"held: the arrow repeats", Hold(kLonger, 525), 4},
        {"held long: nine", Hold(kLonger, 3000), 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayersPageAfter(c.script)->game.extras.matchLength, c.length);
    }
}

TEST(MatchTest, TheMatchLengthStandsUnderTheNumberOfPlayers) {
    const std::unique_ptr<ExtrasMachine> m = PlayersPageAfter(Repeat(ClickAt(kLonger), 2));
    EXPECT_EQ(m->game.extras.matchLength, 3);
    ExpectScreenMatchesGolden(m->game.screen, "extras/menu_players_match");
}

TEST(MatchTest, LeavingABattleOfAMatchGivesUpTheMatch) {
    // Player 1 at power 0 knocks himself out: the SHARP player wins the first battle at once; the
    // shop's DONE (Enter) opens the second.
    const std::string selfKnockOut = Repeat("key -\n", 150) + "click 337 346\nwait 100\n";
    ExtrasMachine m("wait 300\n" + ClickAt(kLonger) + "wait 100\n" + kStart + "wait 100\n" + selfKnockOut +
                        kOk + "wait 100\nkey enter\nwait 100\nkey esc\nwait 10\nkey y\nwait 100\n" + kStart +
                        "wait 100\n",
                    0, {kHumanType, kSharpType});
    m.game.seed = 5;
    RunUntilTheScriptEnds(m);
    std::vector<std::string> shown;
    for (const std::string& status : m.host->statuses)
        if (status != "player 1 fires") shown.push_back(status);
    const std::vector<std::string> expected{"main menu",         "player 1 aiming", "results",
                                            "player 1 shopping", "player 1 aiming", "main menu",
                                            "player 1 aiming"};
    EXPECT_EQ(shown, expected);
    // The new START begins a new match.
    EXPECT_EQ(m.game.extras.match.battlesPlayed, 0);
    EXPECT_EQ(m.game.extras.match.battlesWon, (std::array<int, 5>{}));
}

}  // namespace
}  // namespace quadrake::testing
