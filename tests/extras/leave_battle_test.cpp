// Leaving a battle of extras mode with Esc and Y: the game goes back to the main menu with the
// players and settings it had, and the next battle starts afresh.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extras/extras_machine.h"
#include "extras/player_kinds.h"
#include "game/game_cycle.h"

namespace quadrake::testing {
namespace {

// START, pixel (65, 146) of the menu: two mouse units a pixel across.
const std::string kStart = "wait 300\nclick 130 146\n";

void RunUntilTheScriptEnds(ExtrasMachine& m) {
    Game& game = m.game;
    try {
        RunProgram(game, m.variant);
    } catch (const ProgramEnd&) {
    }
}

TEST(LeaveBattleTest, YGoesBackToTheMainMenuWithTheSettingsKept) {
    ExtrasMachine m(
        kStart + "wait 100\nkey pgup\nkey esc\nwait 10\nkey y\nwait 300\n" + kStart + "wait 100\n", 0,
        {kHumanType, kHumanType, kHumanType});
    m.game.seed = 5;
    RunUntilTheScriptEnds(m);
    const std::vector<std::string> expected{"main menu", "player 1 aiming", "main menu", "player 1 aiming"};
    EXPECT_EQ(m.host->statuses, expected);
    EXPECT_EQ(m.game.settings.numPlayers, 3);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(m.game.settings.playerType[static_cast<std::size_t>(p)], kHumanType);
    EXPECT_FALSE(m.game.extras.leavingBattle);
    // The new battle starts with the start power again, and player 1 as the first to aim.
    EXPECT_EQ(m.game.players.power[1], 15);
    EXPECT_EQ(m.game.round.currentPlayer, 1);
    EXPECT_EQ(m.game.screen.Mode(), kBattleMode);
}

}  // namespace
}  // namespace quadrake::testing
