/*
 * Checks the set-up of a battlefield in two ways: exact comparison with values worked out
 * elsewhere, and rules that must hold over many seeds. Reseed first starts the game and brings its
 * generator to a known state; a test then changes the settings it needs, calls PrepareBattlefield
 * or GenerateTerrain and inspects the players, the wind and the height map in the shared Game. The
 * order matters, since the results depend on both the seed and the numbers drawn before it. The
 * last test fills the map itself to check how a point is matched to a node.
 */
#include "game/battlefield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "game/start_up.h"
#include "game/variant.h"
#include "support/test_machine.h"

namespace quadrake {
namespace {

// A battlefield worked out by battlefield_reference.py, which follows the game's rules in
// emulated single precision without the game's code.
struct ReferenceCase {
    std::string kind;  // "battlefield": PrepareBattlefield; "terrain": GenerateTerrain alone
    std::string name;
    double seed = 0;
    int draws = 0;  // numbers drawn from a fresh generator before seeding
    int players = 0;
    float erosion = 0;
    std::vector<float> wind;                                 // windMagX, windSignX, windMagY, windSignY
    std::vector<std::tuple<float, float, float>> positions;  // posX, posY, posZ of players 1..n
    std::vector<std::vector<float>> heights;                 // [x + 10][y + 10]
    std::uint32_t finalState = 0;
};

// Reads the file line by line, the first word telling what the line holds. A "battlefield" or
// "terrain" line opens a case, and the lines after it add to the newest one through cases.back(),
// so such a line must come before the others. A file that cannot be opened gives an empty list,
// which the caller has to check.
std::vector<ReferenceCase> ReadReferenceCases() {
    std::ifstream file(QUADRAKE_TEST_DATA "/game/battlefield_reference.txt");
    std::vector<ReferenceCase> cases;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "battlefield" || word == "terrain") {
            ReferenceCase c;
            c.kind = word;
            std::string seedText;
            // The reads into word skip the label in front of each value; only the values are kept.
            words >> c.name >> word >> seedText >> word >> c.draws >> word >> c.players >> word >> c.erosion;
            c.seed = std::strtod(seedText.c_str(), nullptr);
            cases.push_back(c);
        } else if (word == "wind") {
            float value;
            while (words >> value) cases.back().wind.push_back(value);
        } else if (word == "player") {
            // The player number is read only to get past it. Positions are stored in file order,
            // so the lines must run from player 1 upwards for positions[p - 1] to belong to player
            // p.
            int player;
            float x, y, z;
            words >> player >> x >> y >> z;
            cases.back().positions.emplace_back(x, y, z);
        } else if (word == "heights") {
            // As with the players, x itself is dropped: columns must be listed in ascending x,
            // starting at gridXLo.
            int x;
            words >> x;
            std::vector<float> column;
            float value;
            while (words >> value) column.push_back(value);
            cases.back().heights.push_back(column);
        } else if (word == "state") {
            words >> cases.back().finalState;
        }
    }
    return cases;
}

// A started game, with its generator brought to the state of a fresh generator that drew `draws`
// numbers and was then seeded with `seed`.
void Reseed(testing::TestMachine& machine, int draws, double seed) {
    // Start-up seeds without drawing, which leaves the low byte of the state as a fresh one has it.
    Variant classic;
    StartUp(*machine.game, classic);
    // The draws must come before the seeding. Seeding leaves the low byte of the state as the
    // draws made it, so the same seed can lead to different numbers after a different count of
    // draws.
    for (int i = 0; i < draws; ++i) machine.services.RandomUnit();
    machine.services.SeedRandom(seed);
}

TEST(BattlefieldReference, WindPositionsAndEveryHeightMatchTheWorkedOutValues) {
    const std::vector<ReferenceCase> cases = ReadReferenceCases();
    // Without this check an unreadable file would leave the loop below with nothing to do, and the
    // test would pass.
    ASSERT_EQ(cases.size(), 7u) << "tests/game/battlefield_reference.txt not read";
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.kind + " " + c.name);
        testing::TestMachine machine;
        Game& game = *machine.game;
        Reseed(machine, c.draws, c.seed);
        game.settings.numPlayers = static_cast<float>(c.players);
        game.settings.erosionFactor = c.erosion;
        // Stops the test before positions[p - 1] can read past the end of a case with too few
        // player lines.
        ASSERT_EQ(c.positions.size(), static_cast<std::size_t>(c.players));
        if (c.kind == "battlefield") {
            PrepareBattlefield(game);
            ASSERT_EQ(c.wind.size(), 4u);
            EXPECT_EQ(game.round.windMagX, c.wind[0]);
            EXPECT_EQ(game.round.windSignX, c.wind[1]);
            EXPECT_EQ(game.round.windMagY, c.wind[2]);
            EXPECT_EQ(game.round.windSignY, c.wind[3]);
        } else {
            // GenerateTerrain takes the players' places as given, so x and y come from the
            // reference. posZ is not set here, which leaves the check further down to show the
            // height the game worked out.
            for (int p = 1; p <= c.players; ++p) {
                game.players.posX[p] = std::get<0>(c.positions[p - 1]);
                game.players.posY[p] = std::get<1>(c.positions[p - 1]);
            }
            GenerateTerrain(game);
        }
        // For a terrain case the x and y checks show that GenerateTerrain has not moved the
        // players.
        for (int p = 1; p <= c.players; ++p) {
            EXPECT_EQ(game.players.posX[p], std::get<0>(c.positions[p - 1])) << "player " << p;
            EXPECT_EQ(game.players.posY[p], std::get<1>(c.positions[p - 1])) << "player " << p;
            EXPECT_EQ(game.players.posZ[p], std::get<2>(c.positions[p - 1])) << "player " << p;
        }
        ASSERT_EQ(c.heights.size(), static_cast<std::size_t>(kGridColumns));
        int wrong = 0;
        for (int x = gridXLo; x <= gridXHi; ++x) {
            const std::vector<float>& column = c.heights[static_cast<std::size_t>(x - gridXLo)];
            ASSERT_EQ(column.size(), static_cast<std::size_t>(kGridRows));
            for (int y = gridYLo; y <= gridYHi; ++y) {
                const float expected = column[static_cast<std::size_t>(y - gridYLo)];
                // wrong goes up for each differing node, but only the first five are reported:
                // with 8 wrong heights there are five messages and the count below says 8.
                if (game.heightMap(x, y) != expected && wrong++ < 5) {
                    ADD_FAILURE() << "height at (" << x << ", " << y << ") is " << game.heightMap(x, y)
                                  << ", expected " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "heights differing from the reference";
        // Values can all match although a number too many was drawn at the end; the generator's
        // state shows that too.
        EXPECT_EQ(machine.services.RandomState(), c.finalState) << "a different number of draws";
    }
}

// Many battlefields from consecutive seeds, for the rules that hold for every one of them.
class ManyBattlefields : public ::testing::TestWithParam<int> {};

// Prepares 300 battlefields for one player count, with seeds from 0 to 448.5 in steps of 1.5.
// Besides the limits for each player it records the extremes reached, so that a placement that is
// too narrow fails as well as one that is too wide.
TEST_P(ManyBattlefields, PlayersStandOnWholeNodesInRangeAtLeast15Apart) {
    const int numPlayers = GetParam();
    // The starting values lie outside the allowed ranges, so the first player placed replaces them
    // all.
    float lowestX = 100, highestX = -100, lowestY = 100, highestY = -100;
    int pairsAtExactly15 = 0;
    for (int seed = 0; seed < 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        testing::TestMachine machine;
        Game& game = *machine.game;
        Reseed(machine, 0, seed * 1.5);
        game.settings.numPlayers = static_cast<float>(numPlayers);
        PrepareBattlefield(game);
        const PlayerTable& players = game.players;
        for (int p = 1; p <= numPlayers; ++p) {
            ASSERT_EQ(players.posX[p], std::floor(players.posX[p]));
            ASSERT_EQ(players.posY[p], std::floor(players.posY[p]));
            ASSERT_GE(players.posX[p], -3);
            ASSERT_LE(players.posX[p], 19);
            ASSERT_GE(players.posY[p], -3);
            ASSERT_LE(players.posY[p], 29);
            lowestX = std::min(lowestX, players.posX[p]);
            highestX = std::max(highestX, players.posX[p]);
            lowestY = std::min(lowestY, players.posY[p]);
            highestY = std::max(highestY, players.posY[p]);
            EXPECT_EQ(players.posZ[p], game.heightMap(ToInt(players.posX[p]), ToInt(players.posY[p])));
            // Starting q at p + 1 takes each pair once: four players make six pairs.
            for (int q = p + 1; q <= numPlayers; ++q) {
                const float dx = players.posX[p] - players.posX[q];
                const float dy = players.posY[p] - players.posY[q];
                // Compares squares, 225 being 15 * 15, which needs no root. With whole coordinates
                // the sum is exact: 9 and 12 apart gives 81 + 144 = 225, which is just allowed.
                ASSERT_GE(dx * dx + dy * dy, 225) << "players " << p << " and " << q;
                if (dx * dx + dy * dy == 225) ++pairsAtExactly15;
            }
        }
    }
    // The placement reaches both ends of its ranges, and a pair exactly 15 apart is kept.
    EXPECT_EQ(lowestX, -3);
    EXPECT_EQ(highestX, 19);
    EXPECT_EQ(lowestY, -3);
    EXPECT_EQ(highestY, 29);
    EXPECT_GT(pairsAtExactly15, 0);
}

// The extremes are local to each run, so each player count has to reach both ends of the ranges
// within its own 300 seeds.
INSTANTIATE_TEST_SUITE_P(AllPlayerCounts, ManyBattlefields, ::testing::Values(2, 3, 4));

// Prepares the same seed twice, once with landscape 0, which leaves the random heights as drawn.
// Comparing node by node then shows which nodes the smoothing changes: the interior ones, but not
// the outermost ring.
TEST(Battlefield, BorderNodesKeepTheirRandomHeights) {
    testing::TestMachine unsmoothed;
    Reseed(unsmoothed, 0, 43200.0);
    unsmoothed.game->settings.landscape = 0;
    PrepareBattlefield(*unsmoothed.game);

    testing::TestMachine smoothed;
    Reseed(smoothed, 0, 43200.0);
    PrepareBattlefield(*smoothed.game);

    const HeightMap& raw = unsmoothed.game->heightMap;
    const HeightMap& final = smoothed.game->heightMap;
    for (int x = gridXLo; x <= gridXHi; ++x) {
        for (int y = gridYLo; y <= gridYHi; ++y) {
            const bool border = x == gridXLo || x == gridXHi || y == gridYLo || y == gridYHi;
            if (border) {
                EXPECT_EQ(final(x, y), raw(x, y)) << x << ", " << y;
                EXPECT_GE(final(x, y), 0);
                EXPECT_LT(final(x, y), 6);
            } else {
                // Demands a change at every interior node. This holds for the seed used here; with
                // another one, a node could keep its height by chance.
                EXPECT_NE(final(x, y), raw(x, y)) << x << ", " << y;
            }
        }
    }
}

TEST(Battlefield, WithoutErosionTheInteriorStaysWithinTheRandomRange) {
    testing::TestMachine machine;
    Reseed(machine, 0, 777.0);
    machine.game->settings.erosionFactor = 1;
    PrepareBattlefield(*machine.game);
    // Each starts at the opposite end of the range, which hides nothing: a height below 0 still
    // lowers lowest, and one of 6 or more still raises highest.
    float lowest = 6, highest = 0;
    for (int x = gridXLo + 1; x < gridXHi; ++x) {
        for (int y = gridYLo + 1; y < gridYHi; ++y) {
            lowest = std::min(lowest, machine.game->heightMap(x, y));
            highest = std::max(highest, machine.game->heightMap(x, y));
        }
    }
    EXPECT_GE(lowest, 0);
    EXPECT_LT(highest, 6);
    // Smoothing pulls the heights towards the mean of 3.
    EXPECT_GT(lowest, 1);
    EXPECT_LT(highest, 5);
}

TEST(Battlefield, ResetsPowerStateAndScoreOfThePlayersOfTheGameOnly) {
    testing::TestMachine machine;
    Game& game = *machine.game;
    Reseed(machine, 0, 43200.0);
    PlayerTable& players = game.players;
    // Marks all four players with values the set-up would not give, after Reseed so that only
    // PrepareBattlefield runs between the marks and the checks. 99 lies outside the range of
    // positions, so a player still there was not placed.
    for (int p = 1; p <= MaxPlayers; ++p) {
        players.power[p] = 40;
        players.state[p] = KnockedOut;
        players.score[p] = 3;
        players.posX[p] = 99;
        players.posY[p] = 98;
        players.posZ[p] = 97;
        players.elevation[p] = 45;
        players.rotation[p] = 30;
    }

    PrepareBattlefield(game);

    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE("player " + std::to_string(p));
        EXPECT_EQ(players.power[p], 15);
        EXPECT_EQ(players.state[p], InPlay);
        EXPECT_EQ(players.score[p], 0);
        EXPECT_NE(players.posX[p], 99);
        // The aim is the turn's to set.
        EXPECT_EQ(players.elevation[p], 45);
        EXPECT_EQ(players.rotation[p], 30);
    }
    // The game has two players here, so the marks of players 3 and 4 must survive.
    for (int p = 3; p <= 4; ++p) {
        SCOPED_TRACE("player " + std::to_string(p));
        EXPECT_EQ(players.power[p], 40);
        EXPECT_EQ(players.state[p], KnockedOut);
        EXPECT_EQ(players.score[p], 3);
        EXPECT_EQ(players.posX[p], 99);
        EXPECT_EQ(players.posY[p], 98);
        EXPECT_EQ(players.posZ[p], 97);
    }
    // The set-up loop runs over currentPlayer and leaves it one past the last player.
    EXPECT_EQ(game.round.currentPlayer, 3);
}

TEST(Battlefield, ASecondGameWithoutReseedingIsANewBattlefield) {
    testing::TestMachine machine;
    Game& game = *machine.game;
    Reseed(machine, 0, 43200.0);
    PrepareBattlefield(game);
    // The copies are taken before the second call, which writes into the same Game.
    const RoundState firstRound = game.round;
    const PlayerTable firstPlayers = game.players;
    const HeightMap firstMap = game.heightMap;

    PrepareBattlefield(game);

    EXPECT_NE(game.round.windMagX, firstRound.windMagX);
    EXPECT_NE(game.round.windMagY, firstRound.windMagY);
    // One coordinate may repeat by chance; the test fails only if all x and all y are the same as
    // before.
    EXPECT_FALSE(game.players.posX == firstPlayers.posX && game.players.posY == firstPlayers.posY);
    int sameHeights = 0;
    for (int x = gridXLo; x <= gridXHi; ++x) {
        // The comparison counts as 1 when the heights are equal, so the sum is the number of
        // unchanged nodes.
        for (int y = gridYLo; y <= gridYHi; ++y) sameHeights += game.heightMap(x, y) == firstMap(x, y);
    }
    EXPECT_EQ(sameHeights, 0);
}

TEST(Battlefield, HeightAtAPointIsTheHeightOfTheNearestNodeWithTiesToEven) {
    testing::TestMachine machine;
    Game& game = *machine.game;
    for (int x = gridXLo; x <= gridXHi; ++x) {
        // Gives each node a height that names it: node (3, 5) holds 305. As y covers fewer than
        // 100 values, no two nodes share a height, and a wrong node cannot pass for the right one.
        for (int y = gridYLo; y <= gridYHi; ++y) game.heightMap(x, y) = static_cast<float>(100 * x + y);
    }
    struct Case {
        float x, y;
        int nodeX, nodeY;
    };
    // Halves go to the even neighbour: 2.5 becomes 2 but 3.5 becomes 4, and -1.5 becomes -2.
    // Rounding halves up would give 3 for the first. The cases at -10, 25 and 35 check the edges
    // of the grid.
    const Case cases[] = {
        {3, 4, 3, 4},         {3.49f, 4.51f, 3, 5}, {2.5f, 3.5f, 2, 4},     {-0.5f, -1.5f, 0, -2},
        {-10, -10, -10, -10}, {25, 35, 25, 35},     {24.5f, 34.5f, 24, 34}, {-9.5f, 0.5f, -10, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeightAt(game, c.x, c.y), game.heightMap(c.nodeX, c.nodeY)) << c.x << ", " << c.y;
    }
}

}  // namespace
}  // namespace quadrake
