/*
 * Prepares a battle and compares the JSON that StateDump makes of it with the fields of the game.
 * The fixture starts the game, seeds its random numbers and prepares the battlefield before each
 * test. One test then searches the serialized text and reads numbers back as floats, and the other
 * fills in menu and button fields by hand and compares whole JSON objects.
 */
#include "json/state_dump.h"
#include "game/variant.h"

#include <gtest/gtest.h>

#include <string>

#include "game/battlefield.h"
#include "game/start_up.h"
#include "support/test_machine.h"

namespace quadrake::testing {
namespace {

class StateDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Variant classic;
        StartUp(game, classic);
        // Seeded before the battlefield is prepared, so that random numbers drawn there repeat
        // from run to run.
        game.services.SeedRandom(8642);
        PrepareBattlefield(game);
        m.screen.SetScreenMode(kBattleMode);
    }

    TestMachine m;
    // Bound through m, so m has to stay declared above it: members are initialized in the order of
    // declaration.
    Game& game = *m.game;
};

TEST_F(StateDumpTest, HoldsEveryRecordWithSinglesWrittenToReadBackTheSame) {
    // Element 0 is not part of the dump: the text expected below holds only elements 1 to 3.
    game.missile.position = {0, 1.5f, -2.25f, 0.1f};
    const nlohmann::json dump = StateDump(game);
    const std::string text = dump.dump();

    EXPECT_EQ(dump["mode"], 12);
    // Whole values are integers; other reals have 9 significant digits.
    for (const char* written :
         {"\"numPlayers\":2,", "\"gravity\":9.80000019,", "\"gravitySign\":-1,",
          "\"erosionFactor\":0.980000019,", "\"trace\":-2,", "\"missileColour\":[15,14,12,13]",
          "\"playerType\":[1,1,1,1]", "\"missile\":[1.5,-2.25,0.100000001]"}) {
        EXPECT_NE(text.find(written), std::string::npos) << written;
    }
    // Four rows are expected although numPlayers is 2. Row 0 is player 1, as the game's arrays
    // count players from 1.
    ASSERT_EQ(dump["players"].size(), 4u);
    for (std::size_t p = 1; p <= MaxPlayers; ++p) {
        const nlohmann::json& row = dump["players"][p - 1];
        EXPECT_EQ(row.size(), 8u);
        EXPECT_EQ(row["posX"].get<float>(), game.players.posX[p]);
        EXPECT_EQ(row["posZ"].get<float>(), game.players.posZ[p]);
        EXPECT_EQ(row["power"].get<float>(), game.players.power[p]);
        EXPECT_EQ(row["state"].get<float>(), game.players.state[p]);
    }
    EXPECT_EQ(dump["round"]["windMagX"].get<float>(), game.round.windMagX);
    EXPECT_EQ(dump["round"]["windSignY"].get<float>(), game.round.windSignY);
    EXPECT_EQ(dump["round"].size(), 9u);
    EXPECT_EQ(dump["randomState"], m.services.RandomState());

    const nlohmann::json& heights = dump["heightMap"];
    ASSERT_EQ(heights.size(), 36u);
    for (int i = 0; i < 36; ++i) {
        ASSERT_EQ(heights[static_cast<std::size_t>(i)].size(), 46u);
        for (int j = 0; j < 46; ++j) {
            // The map's indices start at gridXLo and gridYLo, so that corner is [0][0] in the
            // dump, with x as the outer index.
            EXPECT_EQ(heights[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)].get<float>(),
                      game.heightMap(gridXLo + i, gridYLo + j));
        }
    }
}

TEST_F(StateDumpTest, ShowsTheMenuTabsAndTheButtonsInUse) {
    game.menu.currentPage = 3;
    // The 9s at both ends must stay out of the dump, which shows elements 1 to 6 only.
    game.menu.tabState = {9, 0, 0, 1, 0, 0, 0, 9};
    game.ButtonCount = 2;
    game.buttons.x1[1] = 39;
    game.buttons.y1[1] = 45;
    game.buttons.x2[1] = 90;
    game.buttons.y2[1] = 54;
    game.buttons.x1[2] = 100;
    game.buttons.plain[2] = 1;
    game.buttons.x1[3] = 77;  // beyond the count
    const nlohmann::json dump = StateDump(game);

    EXPECT_EQ(dump["menu"], nlohmann::json::parse(R"({"currentPage": 3, "tabState": [0, 0, 1, 0, 0, 0]})"));
    EXPECT_EQ(dump["buttons"], nlohmann::json::parse(R"({"count": 2, "table": [
        {"id": 1, "x1": 39, "y1": 45, "x2": 90, "y2": 54, "plain": 0},
        {"id": 2, "x1": 100, "y1": 0, "x2": 0, "y2": 0, "plain": 1}]})"));
}

}  // namespace
}  // namespace quadrake::testing
