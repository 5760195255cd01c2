/*
 * Draws missile heads and blasts on a battle screen and compares its pixels with copies taken
 * earlier. The test host calls duringPause inside each pause, which is when a test can see what is
 * drawn and later wiped out; the recorded pauses give the number and length of the steps. The
 * blast tests also compare the random generator's state, so one number drawn too many or too few
 * fails them. The fixtures share a two-player machine with terrain, while the hit test builds its
 * own with three players.
 */
#include "ballistics/blast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "ballistics/ballistics_machine.h"
#include "support/random_state.h"
#include "view3d/markers.h"
#include "view3d/projection.h"
#include "view3d/terrain.h"
#include "view3d/world_dot.h"

namespace quadrake::testing {
namespace {

struct Pixel {
    int x, y;
};

// The pixel of a view-window point (-17, -8)-(39, 19) with y upwards.
Pixel PixelOf(float sx, float sy) {
    // The window is 56 units wide and 27 high, spread over 639 and 479 pixel steps, and y is
    // turned over because pixel rows count downwards: (-17, 19) gives pixel (0, 0) and (39, -8)
    // gives (639, 479).
    return {static_cast<int>(std::lround((sx + 17.0) * 639 / 56)),
            static_cast<int>(std::lround((19.0 - sy) * 479 / 27))};
}

Pixel PixelOfWorld(float x, float y, float z) {
    return PixelOf(ProjectCoord(x, y, z, ScreenAxis::X), ProjectCoord(x, y, z, ScreenAxis::Y));
}

struct Change {
    Pixel at;
    int colour;
};

// Both screens must have the same size; the colour kept is the one in the second screen.
std::vector<Change> Changes(const Screen& from, const Screen& to) {
    std::vector<Change> changes;
    for (int y = 0; y < from.Height(); ++y) {
        for (int x = 0; x < from.Width(); ++x) {
            if (from.Pixel(x, y) != to.Pixel(x, y)) changes.push_back({{x, y}, to.Pixel(x, y)});
        }
    }
    return changes;
}

class MissileDrawingTest : public ::testing::Test {
protected:
    // With terrain on the screen, wiping a head has to bring back real pixels, not just a plain
    // background.
    void SetUp() override { DrawTerrain(game); }

    BallisticsMachine m;
    Game& game = m.game;
};

TEST_F(MissileDrawingTest, Style1PlotsOnePixelInTheRoundedColourAndNothingElse) {
    Screen expected = m.screen;
    // A colour of 12.5 is expected as 12, so a half goes to the even number, and 13.6 as 14, so
    // the fraction is not just cut off.
    expected.PlotPoint(ProjectCoord(5, 5, 1, ScreenAxis::X), ProjectCoord(5, 5, 1, ScreenAxis::Y), 12);
    expected.PlotPoint(ProjectCoord(8, 5, 1, ScreenAxis::X), ProjectCoord(8, 5, 1, ScreenAxis::Y), 14);
    DrawWorldDot(game, 5, 5, 1, 12.5f, DotStyle::Pixel);
    DrawWorldDot(game, 8, 5, 1, 13.6f, DotStyle::Pixel);
    EXPECT_EQ(DifferingPixels(expected, m.screen), 0);
    EXPECT_TRUE(m.host->pauses.empty());
    EXPECT_TRUE(std::ranges::all_of(game.missileBlock, [](std::uint16_t w) { return w == 0; }));
}

TEST_F(MissileDrawingTest, WithoutTraceTheHeadIsAFilledDiscHeldForOnePauseAndWipedOut) {
    const Screen before = m.screen;
    const Pixel centre = PixelOfWorld(5, 5, 1);
    std::vector<Change> duringPause;
    // Stays -1, and fails the check below, if no pause ever happens.
    int centreDuringPause = -1;
    m.host->duringPause = [&] {
        duringPause = Changes(before, m.screen);
        centreDuringPause = m.screen.Pixel(centre.x, centre.y);
    };
    DrawWorldDot(game, 5, 5, 1, 14, DotStyle::MissileHead);

    EXPECT_EQ(m.host->pauses, std::vector<double>{kMissileStepPause});
    EXPECT_EQ(DifferingPixels(before, m.screen), 0);
    // A radius of 0.2 is about 2 pixels: the disc covers its centre and a dozen pixels around it.
    EXPECT_EQ(centreDuringPause, 14);
    EXPECT_GE(duringPause.size(), 9u);
    for (const Change& c : duringPause) {
        EXPECT_EQ(c.colour, 14);
        EXPECT_LE(std::abs(c.at.x - centre.x), 3);
        EXPECT_LE(std::abs(c.at.y - centre.y), 3);
    }
}

struct EdgePoint {
    float x, y, z;
    bool drawn;
};

class HeadEdgeTest : public MissileDrawingTest, public ::testing::WithParamInterface<EdgePoint> {};

TEST_P(HeadEdgeTest, AHeadLessThan03FromTheWindowEdgeIsNotDrawnButStillPauses) {
    const EdgePoint p = GetParam();
    const Screen before = m.screen;
    int changed = -1;
    m.host->duringPause = [&] { changed = DifferingPixels(before, m.screen); };
    DrawWorldDot(game, p.x, p.y, p.z, 14, DotStyle::MissileHead);
    EXPECT_EQ(m.host->pauses.size(), 1u);
    // The left edge is at -17: a head at -16.7 is 0.3 inside and drawn, one at -16.75 is only 0.25
    // inside and skipped. Comparing the two truth values checks both outcomes.
    EXPECT_EQ(changed > 0, p.drawn);
    EXPECT_EQ(DifferingPixels(before, m.screen), 0);
}

// Screen x is x + y / 2 and screen y 0.342 y + z; the window is (-17, -8)-(39, 19).
INSTANTIATE_TEST_SUITE_P(Edges, HeadEdgeTest,
                         ::testing::Values(EdgePoint{-16.7f, 0, 0, true}, EdgePoint{-16.75f, 0, 0, false},
                                           EdgePoint{38.7f, 0, 0, true}, EdgePoint{38.75f, 0, 0, false},
                                           EdgePoint{0, 0, -7.75f, false}, EdgePoint{0, 0, 18.75f, false},
                                           EdgePoint{0, 0, 18.5f, true}));

TEST_F(MissileDrawingTest, WithTraceEachHeadLeavesACircleOutlineDrawnAfterItsPause) {
    game.settings.trace = Trace::On;
    // A head at the edge is drawn too, clipped by the screen.
    const float points[][3] = {{5, 5, 1}, {-16.9f, 0, 0}};
    Screen expected = m.screen;
    for (const auto& p : points) {
        const ScreenPoint s = ProjectPoint(p[0], p[1], p[2]);
        expected.DrawCircle(s.x, s.y, 0.2f, 11);
    }
    int changedDuringFirstPause = -1;
    const Screen before = m.screen;
    m.host->duringPause = [&] {
        // Only the first pause is measured, since by the later ones an outline is already on the
        // screen.
        if (changedDuringFirstPause < 0) changedDuringFirstPause = DifferingPixels(before, m.screen);
    };
    for (const auto& p : points) {
        DrawWorldDot(game, p[0], p[1], p[2], 11, DotStyle::MissileHead);
        // The second head at the same point must put its outline on the same pixels, so four
        // pauses leave just the two circles expected.
        DrawWorldDot(game, p[0], p[1], p[2], 11, DotStyle::MissileHead);
    }
    EXPECT_EQ(changedDuringFirstPause, 0);
    EXPECT_EQ(m.host->pauses, std::vector<double>(4, kMissileStepPause));
    EXPECT_GT(DifferingPixels(before, m.screen), 0);
    EXPECT_EQ(DifferingPixels(expected, m.screen), 0);
}

struct LandingPoint {
    float x, y, z;
};

class MissBlastTest : public MissileDrawingTest, public ::testing::WithParamInterface<LandingPoint> {};

TEST_P(MissBlastTest, SparksOfAMissSprayUpAndLeaveTheScreenAsItWas) {
    SaveMarkerBlocks(game);
    DrawMarkers(game);
    const LandingPoint p = GetParam();
    // The coordinates sit at indices 1 to 3; index 0 is a filler.
    game.missile.position = {0, p.x, p.y, p.z};
    const Screen before = m.screen;
    const std::uint32_t random = m.services.RandomState();
    std::vector<Change> sparks;
    m.host->duringPause = [&] {
        // The host has already counted the pause it is in, so 100 means the last one.
        if (m.host->pauses.size() == 100) sparks = Changes(before, m.screen);
    };

    DrawBlast(game, BlastKind::Miss);

    EXPECT_EQ(DifferingPixels(before, m.screen), 0);
    EXPECT_EQ(m.host->pauses, std::vector<double>(100, kMissSparkPause));
    // Four random numbers for each of the 100 pauses.
    EXPECT_EQ(m.services.RandomState(), RandomStateAfter(random, 400));
    // Before the last pause all sparks are up: light red or red, inside the widest spark box,
    // from (x - 0.4, y - 0.4, z) to (x + 0.4, y + 0.4, z + 0.8).
    ASSERT_FALSE(sparks.empty());
    // Screen x and y both grow with every world coordinate, so two opposite corners of the box
    // bound its picture. For the landing at (5, 10, 2) screen x runs from 4.6 + 9.6 / 2 = 9.4 to
    // 5.4 + 10.4 / 2 = 10.6, pixels 301 to 315. The low corner has the larger pixel row, and one
    // pixel is allowed for rounding.
    const Pixel low = PixelOfWorld(p.x - 0.4f, p.y - 0.4f, p.z);
    const Pixel high = PixelOfWorld(p.x + 0.4f, p.y + 0.4f, p.z + 0.8f);
    std::set<int> colours;
    for (const Change& c : sparks) {
        colours.insert(c.colour);
        EXPECT_GE(c.at.x, low.x - 1);
        EXPECT_LE(c.at.x, high.x + 1);
        EXPECT_GE(c.at.y, high.y - 1);
        EXPECT_LE(c.at.y, low.y + 1);
    }
    // Equal sets mean that both colours turn up and no other does.
    EXPECT_EQ(colours, (std::set<int>{4, 12}));
}

// In the middle of the field; at the back-right corner, where the saved rectangle reaches past
// the right edge of the screen; high up at the back, where it reaches past the top.
INSTANTIATE_TEST_SUITE_P(Landings, MissBlastTest,
                         ::testing::Values(LandingPoint{5, 10, 2}, LandingPoint{22, 32, 3},
                                           LandingPoint{5, 30, 8.5f}));

TEST(HitBlastTest, TheVictimDisappearsAndItsMarkerBlockIsPutBackWhateverWasDrawnOverIt) {
    BallisticsMachine m(2468, 3);
    Game& game = m.game;
    DrawTerrain(game);
    SaveMarkerBlocks(game);
    // Copied after the blocks are saved and before the markers and domes are drawn, so it shows
    // what a restored block must look like.
    const Screen bareTerrain = m.screen;
    DrawMarkers(game);
    for (int p = 1; p <= 3; ++p) DrawDome(game, p);
    // Everything drawn since the blocks were saved, and more, in a colour the terrain never has.
    m.screen.FillBox(-17, -8, 39, 19, 9);
    // The sparks are looked for against this painted screen, not against the terrain.
    const Screen painted = m.screen;
    // The blast takes its victim from here.
    game.round.nearestPlayer = 3;
    const std::uint32_t random = m.services.RandomState();
    std::set<int> sparkColours;
    m.host->duringPause = [&] {
        if (m.host->pauses.size() != 2001) return;
        for (const Change& c : Changes(painted, m.screen)) sparkColours.insert(c.colour);
    };

    DrawBlast(game, BlastKind::Hit);

    EXPECT_EQ(m.host->pauses, std::vector<double>(2001, kHitSparkPause));
    EXPECT_EQ(m.services.RandomState(), RandomStateAfter(random, 4 * 2001));
    // A block put back before the last pause would show up here in the terrain's colours, so this
    // also checks that the restoring comes after the sparks.
    EXPECT_EQ(sparkColours, (std::set<int>{4, 12}));
    // What is not colour 9 now is player 3's block: one whole rectangle around the player,
    // pixel for pixel the bare terrain.
    int left = m.screen.Width(), right = -1, top = m.screen.Height(), bottom = -1, restored = 0;
    for (int y = 0; y < m.screen.Height(); ++y) {
        for (int x = 0; x < m.screen.Width(); ++x) {
            if (m.screen.Pixel(x, y) == 9) continue;
            ++restored;
            EXPECT_EQ(m.screen.Pixel(x, y), bareTerrain.Pixel(x, y));
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // The count equals the area of the bounding box only if the restored pixels fill it without
    // gaps. If nothing was restored, the starting values give -640 times -480, which is not 0, so
    // that fails too.
    EXPECT_EQ(restored, (right - left + 1) * (bottom - top + 1));
    // The block reaches 2 units to each side in x and y, and from 0.5 below the player to 4 above.
    // On the screen that is 2 + 2 / 2 = 3 units left and right, about 68 pixels in all. The edges
    // must match exactly, with no pixel of tolerance.
    const Pixel low =
        PixelOfWorld(game.players.posX[3] - 2, game.players.posY[3] - 2, game.players.posZ[3] - 0.5f);
    const Pixel high =
        PixelOfWorld(game.players.posX[3] + 2, game.players.posY[3] + 2, game.players.posZ[3] + 4);
    EXPECT_EQ(left, low.x);
    EXPECT_EQ(right, high.x);
    EXPECT_EQ(top, high.y);
    EXPECT_EQ(bottom, low.y);
}

}  // namespace
}  // namespace quadrake::testing
