#include "view3d/markers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "support/test_machine.h"
#include "support/view_pixels.h"

namespace quadrake {
namespace {

class MarkersTest : public ::testing::Test {
protected:
    MarkersTest() : game(*machine.game) {
        testing::ShowView(game.screen, testing::kBattleView);
        game.settings.numPlayers = 2;
        PlaceAt(1, 0, 0, 1);
        PlaceAt(2, 15, 20, 1);
        PlaceAt(3, -3, 25, 1);
        PlaceAt(4, 18, -2, 1);
    }

    // A player at (x, y) on its node at height z.
    void PlaceAt(int player, float x, float y, float z) {
        game.players.posX[player] = x;
        game.players.posY[player] = y;
        game.players.posZ[player] = z;
        game.heightMap(ToInt(x), ToInt(y)) = z;
    }

    int CountPixels(int colour) const {
        return static_cast<int>(std::count(game.screen.Pixels().begin(), game.screen.Pixels().end(), colour));
    }

    testing::TestMachine machine;
    Game& game;
};

// The lit pixels of the screen: their bounding box and the counts in its bottom row and left
// column.
struct LitArea {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    int inBottomRow = 0, inLeftColumn = 0;
};

LitArea MeasureLit(const Screen& screen) {
    LitArea area;
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            if (screen.Pixel(x, y) == 0) continue;
            area.left = std::min(area.left, x);
            area.right = std::max(area.right, x);
            area.top = std::min(area.top, y);
            area.bottom = std::max(area.bottom, y);
        }
    }
    for (int x = 0; x < screen.Width(); ++x) area.inBottomRow += screen.Pixel(x, area.bottom) != 0;
    for (int y = 0; y < screen.Height(); ++y) area.inLeftColumn += screen.Pixel(area.left, y) != 0;
    return area;
}

// Under a strong magnification every dot of a marker is a pixel of its own: the bottom row of
// the marker holds one dot per x value (at its front y and lowest z) and its left column one per
// z value (at its smallest x and y).
TEST_F(MarkersTest, TheSinglePrecisionCountersTakeTenOrElevenStepsAcrossAndFiveOrSixUp) {
    struct Case {
        float x, y, h;
        int xValues, yValues, zValues;
    };
    const Case cases[] = {
        {5, 5, 1, 11, 11, 6},   // 4.8 to 5.2
        {16, 5, 1, 10, 11, 6},  // the counter passes 16.2 before the eleventh value
        {5, 16, 1, 11, 10, 6}, {-3, 29, 0.5f, 11, 10, 5}, {19, -3, 3, 10, 11, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "marker at (" << c.x << ", " << c.y << ") height " << c.h);
        PlaceAt(1, c.x, c.y, c.h);
        const float centreX = ProjectCoord(c.x, c.y, c.h, ScreenAxis::X);
        const float centreY = ProjectCoord(c.x, c.y, c.h, ScreenAxis::Y);
        // One unit across the screen, 0.7 units up it.
        const testing::ViewArea view{centreX - 0.5f, centreY - 0.3f, centreX + 0.5f, centreY + 0.4f};
        testing::ShowView(game.screen, view);

        DrawMarkers(game);

        const LitArea lit = MeasureLit(game.screen);
        EXPECT_EQ(lit.inBottomRow, c.xValues);
        EXPECT_EQ(lit.inLeftColumn, c.zValues);
        // Across: the x steps plus half the y steps; up: 0.342 of the y steps plus the z steps.
        const double across = ((c.xValues - 1) * 0.04 + (c.yValues - 1) * 0.02) * 639 / 1.0;
        const double up = ((c.yValues - 1) * 0.04 * 0.34202015 + (c.zValues - 1) * 0.04) * 479 / 0.7;
        EXPECT_NEAR(lit.right - lit.left, across, 1.5);
        EXPECT_NEAR(lit.bottom - lit.top, up, 1.5);
        EXPECT_EQ(CountPixels(15), c.xValues * c.yValues * c.zValues) << "one white pixel per dot";
    }
}

TEST_F(MarkersTest, OnlyThePlayersOfTheGameGetMarkers) {
    DrawMarkers(game);
    auto whiteNear = [this](int player) {
        const testing::PixelPoint p =
            testing::PixelOfWorld(testing::kBattleView, game.players.posX[player], game.players.posY[player],
                                  game.players.posZ[player]);
        int white = 0;
        for (int dy = -8; dy <= 8; ++dy) {
            for (int dx = -8; dx <= 8; ++dx) white += game.screen.Pixel(p.x + dx, p.y + dy) == 15;
        }
        return white;
    };
    // A block of about 7 x 6 pixels standing on the node.
    EXPECT_GE(whiteNear(1), 30);
    EXPECT_GE(whiteNear(2), 30);
    EXPECT_EQ(whiteNear(3), 0);
    EXPECT_EQ(whiteNear(4), 0);
    EXPECT_EQ(CountPixels(15), whiteNear(1) + whiteNear(2));
}

TEST_F(MarkersTest, AMarkerBlockPutBackRestoresItsRectangleOfTheScreen) {
    PlaceAt(1, 4, 10, 2.5f);
    // A pattern that shows any shift of the block.
    game.screen.SetScreenMode(kBattleMode);  // no window: world coordinates are pixels
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) game.screen.PlotPoint(x, y, 1 + (x * 3 + y * 7) % 15);
    }
    const Screen pattern = game.screen;
    game.screen.SetWorldWindow(-17, -8, 39, 19, false);
    for (auto& word : game.markerBlocks[3]) word = 0x5A5A;
    for (auto& word : game.markerBlocks[4]) word = 0x5A5A;

    SaveMarkerBlocks(game);
    game.screen.ClearScreen();
    const float x = 4, y = 10, z = 2.5f;
    const ScreenPoint corner = ProjectPoint(x - 2, y - 2, z - 0.5f);
    game.screen.RestoreBlock(corner.x, corner.y, game.markerBlocks[1]);

    const testing::PixelPoint lowLeft = testing::PixelOfWorld(testing::kBattleView, x - 2, y - 2, z - 0.5f);
    const testing::PixelPoint highRight = testing::PixelOfWorld(testing::kBattleView, x + 2, y + 2, z + 4);
    EXPECT_EQ(highRight.x - lowLeft.x, 69);
    EXPECT_EQ(lowLeft.y - highRight.y, 104);
    int wrong = 0;
    for (int py = 0; py < 480; ++py) {
        for (int px = 0; px < 640; ++px) {
            const bool inside = px >= lowLeft.x && px <= highRight.x && py >= highRight.y && py <= lowLeft.y;
            wrong += game.screen.Pixel(px, py) != (inside ? pattern.Pixel(px, py) : 0);
        }
    }
    EXPECT_EQ(wrong, 0);
    // Two players: the blocks of players 3 and 4 keep what they held.
    EXPECT_TRUE(std::all_of(game.markerBlocks[3].begin(), game.markerBlocks[3].end(),
                            [](std::uint16_t word) { return word == 0x5A5A; }));
    EXPECT_TRUE(std::all_of(game.markerBlocks[4].begin(), game.markerBlocks[4].end(),
                            [](std::uint16_t word) { return word == 0x5A5A; }));
}

TEST_F(MarkersTest, AMarkerBlockReachingOverTheTopIsPutBackAsFarAsItWasSaved) {
    // Far higher than the terrain ever gets: the block runs from y 15.7 to 21.6 of the view.
    const float x = 19, y = 29, z = 7;
    PlaceAt(1, x, y, z);
    for (int i = 0; i < 200; ++i) game.screen.DrawLine(-17, -8 + i * 0.135f, 39, -8 + i * 0.135f, 1 + i % 15);
    const Screen before = game.screen;
    const testing::PixelPoint lowLeft = testing::PixelOfWorld(testing::kBattleView, x - 2, y - 2, z - 0.5f);
    const testing::PixelPoint highRight = testing::PixelOfWorld(testing::kBattleView, x + 2, y + 2, z + 4);
    ASSERT_LT(highRight.y, 0);
    auto changedInBlock = [&] {
        int changed = 0;
        for (int py = 0; py <= lowLeft.y; ++py) {
            for (int px = lowLeft.x; px <= highRight.x; ++px) {
                changed += game.screen.Pixel(px, py) != before.Pixel(px, py);
            }
        }
        return changed;
    };

    SaveMarkerBlocks(game);
    DrawMarkers(game);
    DrawDome(game, 1);
    ASSERT_GT(changedInBlock(), 30);
    const ScreenPoint corner = ProjectPoint(x - 2, y - 2, z - 0.5f);
    game.screen.RestoreBlock(corner.x, corner.y, game.markerBlocks[1]);

    EXPECT_EQ(changedInBlock(), 0);
    // Player 2's marker, outside the block, is still there.
    const testing::PixelPoint p2 = testing::PixelOfWorld(testing::kBattleView, 15, 20, 1);
    EXPECT_EQ(game.screen.Pixel(p2.x, p2.y), 15);
}

TEST_F(MarkersTest, TheDomeIsRedTowardsXBrownAcrossAndYellowBetween) {
    PlaceAt(1, 5, 5, 1);
    const float centreX = ProjectCoord(5, 5, 1, ScreenAxis::X);
    const float centreY = ProjectCoord(5, 5, 1, ScreenAxis::Y);
    const testing::ViewArea view{centreX - 1.3f, centreY - 0.5f, centreX + 1.3f, centreY + 1.2f};
    testing::ShowView(game.screen, view);

    DrawDome(game, 1);

    // The ground ring (elevation 0) is drawn first and no later dot covers it at this scale.
    for (int around = 0; around <= 180; around += 10) {
        SCOPED_TRACE("direction " + std::to_string(around));
        const int colour = around <= 20 || around >= 160 ? 4 : (around >= 70 && around <= 110 ? 6 : 14);
        const float b = static_cast<float>(around);
        const testing::PixelPoint p = testing::PixelOfWorld(view, 5 + CosDeg(b), 5 + SinDeg(b), 1);
        EXPECT_EQ(game.screen.Pixel(p.x, p.y), colour);
    }
    // Every direction puts a dot on the top; the last, 180, leaves it red.
    const testing::PixelPoint top = testing::PixelOfWorld(view, 5, 5, 2);
    EXPECT_EQ(game.screen.Pixel(top.x, top.y), 4);
    EXPECT_EQ(CountPixels(4) + CountPixels(6) + CountPixels(14),
              static_cast<int>(std::count_if(game.screen.Pixels().begin(), game.screen.Pixels().end(),
                                             [](std::uint8_t c) { return c != 0; })));
}

TEST_F(MarkersTest, TheDomeHasItsDotsOnAHemisphereOfRadiusOneAroundThePlayer) {
    PlaceAt(1, 5, 5, 1);
    const float centreX = ProjectCoord(5, 5, 1, ScreenAxis::X);
    const float centreY = ProjectCoord(5, 5, 1, ScreenAxis::Y);
    const testing::ViewArea view{centreX - 1.3f, centreY - 0.5f, centreX + 1.3f, centreY + 1.2f};
    testing::ShowView(game.screen, view);

    DrawDome(game, 1);

    // Every lit pixel is the projection of a point at distance 1 from the player, at or above it.
    int lit = 0;
    for (int elevation = 0; elevation <= 180; elevation += 10) {
        for (int around = 0; around <= 180; around += 10) {
            const double a = elevation * std::numbers::pi / 180;
            const double b = around * std::numbers::pi / 180;
            const testing::PixelPoint p = testing::PixelOfWorld(
                view, static_cast<float>(5 + std::cos(a) * std::cos(b)),
                static_cast<float>(5 + std::cos(a) * std::sin(b)), static_cast<float>(1 + std::sin(a)));
            EXPECT_NE(game.screen.Pixel(p.x, p.y), 0) << elevation << ", " << around;
        }
    }
    for (const std::uint8_t c : game.screen.Pixels()) lit += c != 0;
    // 361 dots; the top is shared by all 19 directions and the ends of the half rings meet.
    EXPECT_GT(lit, 300);
    EXPECT_LE(lit, 361 - 18);
}

}  // namespace
}  // namespace quadrake
