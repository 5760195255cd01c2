// Computer players with the arsenal: a match of four computer players who choose their own
// weapons, the script of its recording test (e2e.computer_arsenal_record_replay).

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "extras/extras_machine.h"
#include "extras/player_kinds.h"
#include "game/game_cycle.h"
#include "state/weapons.h"
#include "support/menu_session.h"

namespace quadrake::testing {
namespace {

// EASY, FAIR, SHARP and SHARP on seed 5: each weapon is fired at least once in the three battles,
// each battle ends on its results, and the last OK brings back the main menu.
TEST(ComputerArsenalTest, FourComputerPlayersFireEveryWeaponInAMatchPlayedToItsResults) {
    std::ifstream file(std::string(QUADRAKE_TEST_DATA) + "/e2e/scripts/computer_arsenal_match.txt");
    const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(script.empty());
    ExtrasMachine m(script, 0, {kEasyType, kFairType, kSharpType, kSharpType});
    m.game.seed = 5;
    m.game.programDir = BuiltProgramDir();
    std::array<int, kWeapons.size()> fired{};
    int battles = 0;
    m.host->atStatus = [&](const std::string& status) {
        // "player N fires": the shot about to fly is of the weapon player N has chosen.
        if (status.rfind("player ", 0) == 0 && status.find(" fires") != std::string::npos) {
            const auto player = static_cast<std::size_t>(std::stoi(status.substr(7)));
            ++fired[static_cast<std::size_t>(m.game.extras.arsenal.chosen[player])];
        }
        if (status == "results") ++battles;
    };
    try {
        RunProgram(m.game, m.variant);
    } catch (const ProgramEnd&) {
    }
    for (std::size_t w = 0; w < kWeapons.size(); ++w) {
        EXPECT_GT(fired[w], 0) << kWeapons[w].name;
    }
    EXPECT_EQ(battles, 3);
    EXPECT_EQ(m.game.extras.match.battlesPlayed, 3);
    EXPECT_EQ(m.host->statuses.back(), "main menu");
}

}  // namespace
}  // namespace quadrake::testing
