/*
 * Checks what StartUp leaves behind in a new game: default settings, emptied tables and a seeded
 * random generator. Each test builds its own TestMachine, takes the Game out of it, runs StartUp
 * with a plain Variant and reads the result back from the game or from the machine's services.
 * Whatever StartUp is to wipe or obey, such as marked tables or a given seed, has to be in place
 * before the call.
 */
#include "game/start_up.h"

#include <gtest/gtest.h>

#include "game/variant.h"
#include "machine/random.h"
#include "support/test_machine.h"

namespace quadrake {
namespace {

TEST(StartUp, SetsTheDefaultSettings) {
    testing::TestMachine machine;
    Game& game = *machine.game;
    Variant classic;
    StartUp(game, classic);

    const GameSettings& settings = game.settings;
    EXPECT_EQ(settings.numPlayers, 2);
    EXPECT_EQ(settings.selectedPlayer, 1);
    // EXPECT_EQ compares exactly, so the f suffix matters: 9.8 as a double is not the same number
    // as 9.8f.
    EXPECT_EQ(settings.gravity, 9.8f);
    EXPECT_EQ(settings.gravitySign, -1);
    EXPECT_EQ(settings.windRandom, 1);
    EXPECT_EQ(settings.trace, Trace::Off);
    EXPECT_EQ(settings.erosionFactor, 0.98f);
    EXPECT_EQ(settings.hillHeight, 6);
    EXPECT_EQ(settings.landscape, 5);
    const PerPlayer colours{0, 15, 14, 12, 13};
    const PerPlayer humans{0, 1, 1, 1, 1};
    EXPECT_EQ(settings.missileColour, colours);
    EXPECT_EQ(settings.playerType, humans);
}

TEST(StartUp, ClearsTheTablesAndBuffersOfTheRun) {
    testing::TestMachine machine;
    Game& game = *machine.game;
    // One nonzero mark goes into each table, so the zeros expected below can only come from
    // StartUp.
    game.players.power[3] = 42;
    game.players.posX[1] = 7;
    game.heightMap(0, 0) = 5;
    game.smoothScratch(3, 4) = 5;
    game.markerBlocks[2][100] = 77;
    game.missileBlock[5] = 77;
    game.aimBlock[1999] = 77;
    game.buttons.x1[10] = 9;
    game.glyphs[65][3] = 9;
    game.missile.position[2] = 1.5f;
    game.menu.tabState[20] = 1;

    Variant classic;
    StartUp(game, classic);

    EXPECT_EQ(game.players.power[3], 0);
    EXPECT_EQ(game.players.posX[1], 0);
    EXPECT_EQ(game.heightMap(0, 0), 0);
    EXPECT_EQ(game.smoothScratch(3, 4), 0);
    EXPECT_EQ(game.markerBlocks[2][100], 0);
    EXPECT_EQ(game.missileBlock[5], 0);
    EXPECT_EQ(game.aimBlock[1999], 0);
    EXPECT_EQ(game.buttons.x1[10], 0);
    EXPECT_EQ(game.glyphs[65][3], 0);
    EXPECT_EQ(game.missile.position[2], 0);
    EXPECT_EQ(game.menu.tabState[20], 0);
}

// Start-up seeds once and draws nothing, so the generator holds exactly the seeded state.
TEST(StartUp, SeedsTheGeneratorFromTheClock) {
    testing::TestMachine machine;
    Game& game = *machine.game;
    Variant classic;
    StartUp(game, classic);

    Random expected;
    // The clock is read a second time here, so the match needs both reads to give the same seed.
    expected.SeedRandom(machine.services.ClockSeconds());
    EXPECT_EQ(machine.services.RandomState(), expected.State());
}

TEST(StartUp, SeedsTheGeneratorWithAGivenSeedInsteadOfTheClock) {
    testing::TestMachine machine;
    Game& game = *machine.game;
    game.seed = 12345.678;
    Variant classic;
    StartUp(game, classic);

    Random expected;
    expected.SeedRandom(12345.678);
    EXPECT_EQ(machine.services.RandomState(), expected.State());
    // Without this check the test would also pass if SeedRandom ignored its argument.
    Random fromClock;
    fromClock.SeedRandom(machine.services.ClockSeconds());
    EXPECT_NE(machine.services.RandomState(), fromClock.State());
}

}  // namespace
}  // namespace quadrake
