#include "view3d/terrain.h"
#include "game/variant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/battlefield.h"
#include "game/start_up.h"
#include "support/golden.h"
#include "support/test_machine.h"
#include "support/view_pixels.h"
#include "view3d/projection.h"

namespace quadrake {
namespace {

constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kCyan = 3;
constexpr int kRed = 4;
constexpr int kGrey = 7;

// Flat ground at height 1 in the battle view, two players in the far corners, out of the way.
class TerrainTest : public ::testing::Test {
protected:
    TerrainTest() : game(*machine.game) {
        testing::ShowView(game.screen, testing::kBattleView);
        for (int x = gridXLo; x <= gridXHi; ++x)
            for (int y = gridYLo; y <= gridYHi; ++y) game.heightMap(x, y) = 1;
        game.settings.numPlayers = 2;
        PlaceAt(1, 19, 29);
        PlaceAt(2, -3, 29);
        PlaceAt(3, 19, 29);
        PlaceAt(4, 19, 29);
    }

    void PlaceAt(int player, float x, float y) {
        game.players.posX[player] = x;
        game.players.posY[player] = y;
    }

    // The colours within one pixel of a world point.
    std::set<int> ColoursNear(float x, float y, float z) const {
        const testing::PixelPoint p = testing::PixelOfWorld(testing::kBattleView, x, y, z);
        std::set<int> colours;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = p.x + dx;
                const int py = p.y + dy;
                if (px < 0 || px >= game.screen.Width() || py < 0 || py >= game.screen.Height()) continue;
                if (game.screen.Pixel(px, py) != 0) colours.insert(game.screen.Pixel(px, py));
            }
        }
        return colours;
    }

    float H(int x, int y) const { return game.heightMap(x, y); }
    // The middle of the two edges that cell (x, y) draws itself: along y at x, along x at y + 1.
    std::set<int> LeftEdge(int x, int y) const {
        return ColoursNear(x, y + 0.5f, (H(x, y) + H(x, y + 1)) / 2);
    }
    std::set<int> BackEdge(int x, int y) const {
        return ColoursNear(x + 0.5f, y + 1, (H(x, y + 1) + H(x + 1, y + 1)) / 2);
    }

    testing::TestMachine machine;
    Game& game;
};

TEST_F(TerrainTest, EachQuarterHasItsColourAndCellsOnTheAxesTakeTheLaterOne) {
    DrawTerrain(game);
    struct Case {
        int x, y, colour;
    };
    const Case cases[] = {
        {5, 5, kGreen}, {-5, 5, kCyan}, {-5, -5, kRed}, {5, -5, kBlue}, {0, 5, kCyan},
        {0, -5, kBlue}, {5, 0, kBlue},  {-5, 0, kRed},  {0, 0, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(LeftEdge(c.x, c.y), std::set<int>{c.colour});
        EXPECT_EQ(BackEdge(c.x, c.y), std::set<int>{c.colour});
    }
}

// Cells are drawn column by column from the left, each column from the front; where lines of
// several cells meet, the last drawn shows.
TEST_F(TerrainTest, TheLastCellDrawnThroughANodeShowsThere) {
    DrawTerrain(game);
    struct Case {
        int x, y, colour;
    };
    // Node (0, 1): cells (-1, 0) red, (0, 0) blue, then (0, 1) cyan. Node (1, 1): (0, 0) and
    // (1, 0) blue, then (1, 1) green. Node (-1, 1): (-2, 0) and (-1, 0) red, then (-1, 1) cyan.
    const Case cases[] = {{0, 1, kCyan}, {1, 1, kGreen}, {-1, 1, kCyan}, {0, 0, kBlue}};
    for (const Case& c : cases) {
        const testing::PixelPoint p = testing::PixelOfWorld(testing::kBattleView, c.x, c.y, H(c.x, c.y));
        EXPECT_EQ(game.screen.Pixel(p.x, p.y), c.colour) << "node " << c.x << ", " << c.y;
    }
}

TEST_F(TerrainTest, APlayerOnFlatGroundStandsOnAPadOfNineCells) {
    PlaceAt(1, 5, 5);
    DrawTerrain(game);
    for (int x = 2; x <= 8; ++x) {
        for (int y = 2; y <= 8; ++y) {
            SCOPED_TRACE("cell " + std::to_string(x) + ", " + std::to_string(y));
            // Measure 0, 1 or the square root of 2 inside; exactly 2 at (3, 5) and (7, 5) is outside.
            const bool pad = x >= 4 && x <= 6 && y >= 4 && y <= 6;
            const std::set<int> expected{pad ? kGrey : kGreen};
            EXPECT_EQ(LeftEdge(x, y), expected);
            EXPECT_EQ(BackEdge(x, y), expected);
        }
    }
}

TEST_F(TerrainTest, TheHeightDifferenceCountsSquaredInThePadMeasure) {
    struct Case {
        float height;  // of the node (6, 5), beside a player at (5, 5) on ground at height 1
        bool pad;
    };
    // One unit away: 1 plus the squared difference, 2 (outside) for a difference of 1 up or
    // down, 1.81 (inside) for 0.9.
    const Case cases[] = {{2, false}, {1.9f, true}, {0, false}, {0.1f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("height " + std::to_string(c.height));
        game.screen.ClearScreen();
        PlaceAt(1, 5, 5);
        game.heightMap(6, 5) = c.height;
        DrawTerrain(game);
        EXPECT_EQ(BackEdge(6, 5), std::set<int>{c.pad ? kGrey : kGreen});
    }
}

TEST_F(TerrainTest, PadsForPlayers3And4OnlyWhenTheyTakePart) {
    PlaceAt(3, -3, 15);
    PlaceAt(4, 15, -3);
    for (int numPlayers = 2; numPlayers <= 4; ++numPlayers) {
        SCOPED_TRACE(std::to_string(numPlayers) + " players");
        game.screen.ClearScreen();
        game.settings.numPlayers = static_cast<float>(numPlayers);
        DrawTerrain(game);
        EXPECT_EQ(LeftEdge(-3, 15), std::set<int>{numPlayers >= 3 ? kGrey : kCyan});
        EXPECT_EQ(LeftEdge(15, -3), std::set<int>{numPlayers == 4 ? kGrey : kBlue});
        // Players 1 and 2 always have their pads.
        EXPECT_EQ(LeftEdge(19, 29), std::set<int>{kGrey});
        EXPECT_EQ(LeftEdge(-3, 29), std::set<int>{kGrey});
    }
}

TEST_F(TerrainTest, TheFieldEndsAtTheFrontAndRightSkirts) {
    DrawTerrain(game);
    for (int x = -7; x <= 21; x += 7) {
        SCOPED_TRACE("x " + std::to_string(x));
        const int colour = x < 0 ? kRed : kBlue;
        // The post from the surface at y = -6 down to height 0, and the base line at height 0.
        EXPECT_EQ(ColoursNear(x, -6, 0.5f), std::set<int>{colour});
        EXPECT_EQ(ColoursNear(x + 0.5f, -6, 0), std::set<int>{colour});
        // The first row of cells draws no left edge: nothing in front of y = -6.
        EXPECT_TRUE(ColoursNear(x, -6.5f, 1).empty());
    }
    for (int y = -6; y <= 33; y += 13) {
        SCOPED_TRACE("y " + std::to_string(y));
        const int colour = y - 1 > 0 ? kGreen : kBlue;
        // The post at x = 22 and the base line under the last column's left edge.
        EXPECT_EQ(ColoursNear(22, y, 0.5f), std::set<int>{colour});
        if (y < 33) {
            EXPECT_EQ(ColoursNear(22, y + 0.5f, 0), std::set<int>{y > 0 ? kGreen : kBlue});
            // The last column draws no back edges: nothing beyond x = 22, between the posts.
            EXPECT_TRUE(ColoursNear(22.5f, y + 0.5f, 1).empty());
        }
    }
}

TEST_F(TerrainTest, ExtremeHeightsAreClippedAtTheScreenEdge) {
    for (const float height : {100.0f, -100.0f, 1e30f, -1e30f}) {
        SCOPED_TRACE("height " + std::to_string(height));
        game.screen.ClearScreen();
        for (int x = gridXLo; x <= gridXHi; ++x)
            for (int y = gridYLo; y <= gridYHi; ++y) game.heightMap(x, y) = (x + y) % 2 == 0 ? height : 0;
        DrawTerrain(game);
        int drawn = 0;
        for (const std::uint8_t colour : game.screen.Pixels()) {
            if (colour == 0) continue;
            ++drawn;
            EXPECT_TRUE(colour == kBlue || colour == kGreen || colour == kCyan || colour == kRed ||
                        colour == kGrey)
                << int{colour};
        }
        EXPECT_GT(drawn, 1000);
    }
}

TEST(TerrainGolden, AGeneratedBattlefield) {
    testing::TestMachine machine;
    Game& game = *machine.game;
    Variant classic;
    StartUp(game, classic);
    machine.services.SeedRandom(43200.0);
    PrepareBattlefield(game);
    testing::ShowView(game.screen, testing::kBattleView);
    DrawTerrain(game);
    testing::ExpectScreenMatchesGolden(game.screen, "view3d/terrain_seed_43200");
}

// The terrain as the game draws it, cell by cell in every colour that applies, each line from its
// world corners: the pixels the terrain drawing must keep.
void ReferenceCell(Game& game, int x, int y, float colour) {
    const HeightMap& h = game.heightMap;
    const float xA = static_cast<float>(x);
    const float yA = static_cast<float>(y);
    const auto project = [](float px, float py, float pz) {
        return std::pair{ProjectCoord(px, py, pz, ScreenAxis::X), ProjectCoord(px, py, pz, ScreenAxis::Y)};
    };
    const auto [ax, ay] = project(xA, yA, h(x, y));
    const float bx = project(xA + 1, yA, h(x + 1, y)).first;
    const auto [cx, cy] = project(xA, yA + 1, h(x, y + 1));
    const auto [dx, dy] = project(xA + 1, yA + 1, h(x + 1, y + 1));
    const float a0y = ay - h(x, y);
    const float c0y = cy - h(x, y + 1);
    Screen& screen = game.screen;
    const int c = ToInt(colour);
    if (xA < gridXHi - 3) screen.DrawLine(cx, cy, dx, dy, c);
    if (yA > gridYLo + 3) screen.DrawLine(ax, ay, cx, cy, c);
    if (yA == gridYLo + 4) screen.DrawLine(ax, ay, ax, a0y, c);
    if (yA == gridYLo + 4 && xA < gridXHi - 3) screen.DrawLine(ax, a0y, bx, a0y, c);
    if (xA == gridXHi - 3) screen.DrawLine(cx, cy, cx, c0y, c);
    if (xA == gridXHi - 3 && yA > gridYLo + 3) screen.DrawLine(cx, c0y, ax, a0y, c);
}

float ReferencePadMeasure(const Game& game, int x, int y, int player) {
    const float xp = game.players.posX[player];
    const float yp = game.players.posY[player];
    const float dx = x - xp;
    const float dy = y - yp;
    const float dh = game.heightMap(x, y) - game.heightMap(ToInt(xp), ToInt(yp));
    return std::sqrt(dx * dx + dy * dy) + dh * dh;
}

void ReferenceTerrain(Game& game) {
    const float numPlayers = game.settings.numPlayers;
    for (int x = gridXLo + 3; x <= gridXHi - 3; ++x) {
        for (int y = gridYLo + 3; y <= gridYHi - 3; ++y) {
            if (x >= 0 && y >= 0) ReferenceCell(game, x, y, kGreen);
            if (x <= 0 && y >= 0) ReferenceCell(game, x, y, kCyan);
            if (x <= 0 && y <= 0) ReferenceCell(game, x, y, kRed);
            if (x >= 0 && y <= 0) ReferenceCell(game, x, y, kBlue);
            if (ReferencePadMeasure(game, x, y, 1) < 2 || ReferencePadMeasure(game, x, y, 2) < 2)
                ReferenceCell(game, x, y, kGrey);
            if (numPlayers > 2) {
                if (ReferencePadMeasure(game, x, y, 3) < 2) ReferenceCell(game, x, y, kGrey);
                if (numPlayers == 4 && ReferencePadMeasure(game, x, y, 4) < 2)
                    ReferenceCell(game, x, y, kGrey);
            }
        }
    }
}

// Random heights, steep enough to run lines off the screen, and players on random nodes and
// between them, two to four of them: the terrain sets exactly the reference's pixels.
TEST(TerrainReference, RandomBattlefieldsMatchTheCellByCellDrawing) {
    testing::TestMachine machine;
    Game& game = *machine.game;
    testing::ShowView(game.screen, testing::kBattleView);
    std::mt19937 random(16);
    std::uniform_real_distribution<float> height(-3, 6);
    std::uniform_real_distribution<float> steepHeight(-40, 60);
    std::uniform_int_distribution<int> nodeX(gridXLo + 3, gridXHi - 3);
    std::uniform_int_distribution<int> nodeY(gridYLo + 3, gridYHi - 3);
    std::uniform_int_distribution<int> players(2, 4);
    std::uniform_real_distribution<float> offNode(-0.6f, 0.6f);
    for (int field = 0; field < 60; ++field) {
        for (int x = gridXLo; x <= gridXHi; ++x)
            for (int y = gridYLo; y <= gridYHi; ++y)
                game.heightMap(x, y) = field % 3 == 2 ? steepHeight(random) : height(random);
        game.settings.numPlayers = static_cast<float>(players(random));
        for (int p = 1; p <= MaxPlayers; ++p) {
            game.players.posX[p] = static_cast<float>(nodeX(random)) + (field % 2 == 0 ? 0 : offNode(random));
            game.players.posY[p] = static_cast<float>(nodeY(random)) + (field % 2 == 0 ? 0 : offNode(random));
        }
        game.screen.ClearScreen();
        ReferenceTerrain(game);
        const std::vector<std::uint8_t> expected(game.screen.Pixels().begin(), game.screen.Pixels().end());
        game.screen.ClearScreen();
        DrawTerrain(game);
        const auto drawn = game.screen.Pixels();
        const auto differs = std::mismatch(drawn.begin(), drawn.end(), expected.begin());
        ASSERT_TRUE(differs.first == drawn.end())
            << "field " << field << ": pixel " << (differs.first - drawn.begin()) % 640 << ", "
            << (differs.first - drawn.begin()) / 640 << " is " << int{*differs.first} << " instead of "
            << int{*differs.second};
    }
}

}  // namespace
}  // namespace quadrake
