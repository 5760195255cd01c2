// Whole games of extras mode, from the menu's START to the results screen: computer players
// alone, and a human player taking turns with a computer player.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "extras/extras_machine.h"
#include "extras/player_kinds.h"
#include "game/game_cycle.h"
#include "json/extras_dump.h"
#include "json/state_dump.h"
#include "support/test_machine.h"

namespace quadrake::testing {
namespace {

// START, pixel (65, 146) of the menu: two mouse units a pixel across.
const std::string kStart = "wait 300\nclick 130 146\n";

// Runs the program until the script has run out.
void RunUntilTheScriptEnds(ExtrasMachine& m) {
    try {
        RunProgram(m.game, m.variant);
    } catch (const ProgramEnd&) {
    }
}

// The statuses of the turns, in order: "player 1 aiming", "player 2 (FAIR) aiming", ...
std::vector<std::string> Turns(const NotingHost& host) {
    std::vector<std::string> turns;
    // Statuses without "aiming", such as "results", are dropped, so an index into the returned
    // list counts turns and not statuses.
    for (const std::string& status : host.statuses) {
        if (status.find("aiming") != std::string::npos) turns.push_back(status);
    }
    return turns;
}

TEST(ExtrasGameTest, ComputerPlayersAlonePlayToTheResultsScreen) {
    const std::vector<std::vector<float>> line_ups{
        {kSharpType, kEasyType},
        {kEasyType, kFairType, kSharpType},
        {kEasyType, kEasyType, kEasyType, kEasyType},
        {kFairType, kSharpType, kFairType, kSharpType},
    };
    for (const std::vector<float>& types : line_ups) {
        for (const double seed : {1.0, 2.0, 3.0, 4.0, 5.0}) {
            SCOPED_TRACE(std::to_string(types.size()) + " players, seed " + std::to_string(seed));
            ExtrasMachine m(kStart + "wait 1000\n", 0, types);
            m.game.seed = seed;
            RunUntilTheScriptEnds(m);
            EXPECT_EQ(m.host->statuses.back(), "results");
            EXPECT_EQ(m.game.screen.Mode(), kMenuMode);
            EXPECT_EQ(m.game.round.roundOver, Yes);
            EXPECT_EQ(PlayersInPlay(m.game), 1);
            const std::vector<std::string> turns = Turns(*m.host);
            ASSERT_FALSE(turns.empty());
            for (const std::string& turn : turns) EXPECT_NE(turn.find(") aiming"), std::string::npos) << turn;
            // From the first turn to the results screen nothing reads the input.
            const NotingHost& host = *m.host;
            const auto first = static_cast<std::size_t>(
                std::find(host.statuses.begin(), host.statuses.end(), turns.front()) - host.statuses.begin());
            EXPECT_EQ(host.pollsAtStatus.back(), host.pollsAtStatus[first]);
        }
    }
}

TEST(ExtrasGameTest, AHumanAndAComputerTakeTurnsUntilOneIsLeft) {
    // The human fires low along +x, 7.85 units at most: never near itself, never near the
    // computer (players stand at least 15 units apart).
    std::string script = kStart;
    for (int shot = 0; shot < 40; ++shot) script += "mouse 0 53\nwait 10\npress\nrelease\nwait 10\n";
    ExtrasMachine m(script, 0, {kHumanType, kFairType});
    m.game.seed = 11;
    RunUntilTheScriptEnds(m);
    const std::vector<std::string> turns = Turns(*m.host);
    ASSERT_GE(turns.size(), 4u) << "at least two rounds";
    for (std::size_t i = 0; i < turns.size(); ++i) {
        EXPECT_EQ(turns[i], i % 2 == 0 ? "player 1 aiming" : "player 2 (FAIR) aiming") << "turn " << i + 1;
    }
    EXPECT_EQ(turns.size() % 2, 0u) << "the computer's shot ends the battle";
    EXPECT_EQ(m.host->statuses.back(), "results");
    EXPECT_EQ(m.game.players.state[1], KnockedOut);
    EXPECT_EQ(m.game.players.state[2], InPlay);
    EXPECT_EQ(m.game.players.score[2], 1);
    EXPECT_EQ(m.game.extras.computers[2].shotsSeen, static_cast<int>(turns.size() / 2));
}

// During a battle of computer players at pace 1 the game reads the keyboard: Esc and Y in the
// first computer's aim go back to the main menu; Esc and N, or keys that mean nothing there, leave
// the battle to play out as if nobody had typed.
TEST(ExtrasGameTest, EscAndYDuringAComputersTurnGoBackToTheMainMenu) {
    struct Case {
        const char* name;
        std::string keys;
        bool left;
    };
    const std::vector<Case> cases{
        {"nobody types", "", false},
        {"Esc, Y", "key esc\nwait 100\nkey y\n", true},
        {"Esc, N", "key esc\nwait 100\nkey n\n", false},
        {"keys of a human's turn", "key space\nkey +\nkey enter\n", false},
    };
    nlohmann::json quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtrasMachine m(kStart + "wait 1000\n" + c.keys + "wait 60000\n", 1, {kSharpType, kEasyType});
        m.game.seed = 3;
        RunUntilTheScriptEnds(m);
        const std::vector<std::string>& statuses = m.host->statuses;
        EXPECT_EQ(statuses.back(), c.left ? "main menu" : "results");
        EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "main menu"), c.left ? 2 : 1);
        EXPECT_FALSE(m.game.extras.leavingBattle);
        if (c.left) continue;
        nlohmann::json state = StateDump(m.game);
        if (quiet.is_null()) quiet = state;
        EXPECT_EQ(state, quiet);
    }
}

TEST(ExtrasGameTest, ThePlayersOfTheCommandLineAreSetAtStartUpInExtrasModeOnly) {
    ExtrasMachine extras("", 0, {kHumanType, kSharpType, kEasyType});
    StartUp(extras.game, extras.variant);
    EXPECT_EQ(extras.game.settings.numPlayers, 3);
    EXPECT_EQ(extras.game.settings.playerType, (PerPlayer{0, kHumanType, kSharpType, kEasyType, kHumanType}));

    TestMachine classic;
    classic.game->extras.startingTypes = {kSharpType, kSharpType, kSharpType};
    Variant classicGame;
    StartUp(*classic.game, classicGame);
    EXPECT_EQ(classic.game->settings.numPlayers, 2);
    EXPECT_EQ(classic.game->settings.playerType, (PerPlayer{0, 1, 1, 1, 1}));
}

TEST(ExtrasGameTest, TheExtrasDumpHoldsTheComputersMemoriesAndTheirRandomDraws) {
    ExtrasMachine m(kStart + "wait 1000\n", 0, {kSharpType, kFairType});
    m.game.seed = 3;
    RunUntilTheScriptEnds(m);
    const nlohmann::json dump = StateDump(m.game);
    const nlohmann::json extras = ExtrasDump(m.game.extras);
    ASSERT_EQ(extras["computers"].size(), 4u);
    EXPECT_EQ(extras["computers"][0]["shotsSeen"], m.game.extras.computers[1].shotsSeen);
    EXPECT_GT(extras["computers"][0]["shotsSeen"].get<int>(), 0);
    EXPECT_EQ(extras["computers"][0]["windX"].get<float>(), m.game.extras.computers[1].windX);
    EXPECT_EQ(extras["randomDraws"], m.game.extras.randomDraws);
    EXPECT_EQ(dump["settings"]["playerType"], (nlohmann::json{kSharpType, kFairType, 1, 1}));
}

TEST(ExtrasGameTest, TheExtrasDumpHoldsEachPlayersWeaponAndStock) {
    Machine machine(0);
    Game game(machine);
    game.extras.arsenal.chosen = {0, 2, 0, 5, 1};
    game.extras.arsenal.stock[3] = {0, 1, 2, 3, 4, 5};
    const nlohmann::json arsenal = ExtrasDump(game.extras)["arsenal"];
    EXPECT_EQ(arsenal["chosen"], (nlohmann::json{2, 0, 5, 1}));
    ASSERT_EQ(arsenal["stock"].size(), 4u);
    EXPECT_EQ(arsenal["stock"][2], (nlohmann::json{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(arsenal["stock"][0], (nlohmann::json{0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace quadrake::testing
