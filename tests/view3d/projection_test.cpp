/*
 * Checks the oblique projection by hand-worked numbers, then the sine and cosine in degrees, and
 * last a world line against a flat line between its projected ends. One unit of x moves a point 1
 * right, one of y moves it 0.5 right and 0.34202015 up, and one of height moves it 1 up.
 */
#include "view3d/projection.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"
#include "support/view_pixels.h"

namespace quadrake {
namespace {

TEST(ProjectCoord, MapsWorldPointsToTheObliqueView) {
    struct Case {
        float x, y, z;
        float screenX, screenY;
    };
    // The three parts add up: (4, 10, 3) lands at x = 4 + 10 / 2 = 9 and y = 10 * 0.34202015 + 3.
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {1, 0, 0, 1, 0},
        {0, 1, 0, 0.5f, 0.34202015f},
        {0, 0, 1, -2.0510343e-10f, 1},
        // The front-left and back-right corners of the drawn terrain at height 0.
        {-7, -6, 0, -10, -6 * 0.34202015f},
        {22, 33, 0, 38.5f, 33 * 0.34202015f},
        {4, 10, 3, 9, 3.4202015f + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ", " << c.z << ")");
        // The tolerance is four float steps of the value itself, so a plain 0 would not pass for
        // the -2.0510343e-10 of the height axis.
        EXPECT_FLOAT_EQ(ProjectCoord(c.x, c.y, c.z, ScreenAxis::X), c.screenX);
        EXPECT_FLOAT_EQ(ProjectCoord(c.x, c.y, c.z, ScreenAxis::Y), c.screenY);
        // Projecting again gives the same pair.
        EXPECT_EQ(ProjectCoord(c.x, c.y, c.z, ScreenAxis::X), ProjectCoord(c.x, c.y, c.z, ScreenAxis::X));
        EXPECT_EQ(ProjectCoord(c.x, c.y, c.z, ScreenAxis::Y), ProjectCoord(c.x, c.y, c.z, ScreenAxis::Y));
    }
    // The height axis leans a tiny bit to the left, far below a pixel.
    EXPECT_LT(ProjectCoord(0, 0, 1, ScreenAxis::X), 0);
}

TEST(ProjectCoord, TheTerrainLiesInsideTheBattleView) {
    const testing::ViewArea view = testing::kBattleView;
    for (const auto& [x, y] : {std::pair{-7, -6}, {22, -6}, {-7, 33}, {22, 33}}) {
        const float sx = ProjectCoord(x, y, 0, ScreenAxis::X);
        const float sy = ProjectCoord(x, y, 0, ScreenAxis::Y);
        EXPECT_GT(sx, view.left);
        EXPECT_LT(sx, view.right);
        EXPECT_GT(sy, view.bottom);
        EXPECT_LT(sy, view.top);
    }
}

TEST(TrigInDegrees, RoundsToSinglePrecision) {
    EXPECT_EQ(CosDeg(0), 1);
    EXPECT_EQ(CosDeg(60), 0.5f);
    EXPECT_EQ(SinDeg(90), 1);
    EXPECT_EQ(SinDeg(0), 0);
    EXPECT_FLOAT_EQ(SinDeg(20), 0.34202015f);
    EXPECT_FLOAT_EQ(CosDeg(90), -2.0510343e-10f);
    EXPECT_NE(CosDeg(90), 0);
    EXPECT_FLOAT_EQ(CosDeg(180), -1);
    EXPECT_FLOAT_EQ(SinDeg(30), 0.5f);
}

TEST(DrawLine3D, DrawsTheLineBetweenTheProjectedPointsInTheRoundedColour) {
    testing::TestMachine machine;
    Game& game = *machine.game;
    testing::ShowView(game.screen, testing::kBattleView);
    Screen expected;
    testing::ShowView(expected, testing::kBattleView);

    DrawLine3D(game, 0, 0, 0, 4, 2, 1, 12.5f);  // ties to even: 12
    expected.DrawLine(0, 0, 5, 2 * 0.34202015f + 1, 12);
    // Both ends project to x = -3 + 5 / 2 = -0.5, so this line is upright.
    DrawLine3D(game, -3, 5, 2, -3, 5, 0, 2.6f);
    expected.DrawLine(-0.5f, 5 * 0.34202015f + 2, -0.5f, 5 * 0.34202015f, 3);

    // This std::equal takes no end for the second range, so the sizes must match first.
    ASSERT_EQ(game.screen.Pixels().size(), expected.Pixels().size());
    EXPECT_TRUE(
        std::equal(game.screen.Pixels().begin(), game.screen.Pixels().end(), expected.Pixels().begin()));
    // Two blank screens would be equal too; the pixel at the first line's far end proves that
    // something was drawn.
    const testing::PixelPoint end = testing::PixelOfWorld(testing::kBattleView, 4, 2, 1);
    EXPECT_EQ(game.screen.Pixel(end.x, end.y), 12);
}

}  // namespace
}  // namespace quadrake
