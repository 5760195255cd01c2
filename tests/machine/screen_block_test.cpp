#include "machine/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <vector>

namespace quadrake {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The game's block buffers.
constexpr std::size_t kMarkerBlockWords = 3880;
constexpr std::size_t kMissileBlockWords = 2000;

constexpr int kScribble = 9;

struct Area {
    int left, top, right, bottom;  // pixels, all included

    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The battle window: 639 / 56 pixels a unit across and 479 / 27 a unit up. Pixel rectangles
// of the blocks below are worked out with column (x + 17) x 639 / 56, row (19 - y) x 479 / 27.
class BlockTest : public ::testing::Test {
protected:
    // The screen in the given mode covered with a pattern in which neighbouring pixels differ,
    // so that a block put back one pixel off shows; then the window is set.
    void Prepare(int mode) {
        screen.SetScreenMode(mode);
        for (int y = 0; y < screen.Height(); ++y) {
            for (int x = 0; x < screen.Width(); ++x) {
                screen.PlotPoint(static_cast<float>(x), static_cast<float>(y), x * 3 + y * 5 + x / 16);
            }
        }
        before.assign(screen.Pixels().begin(), screen.Pixels().end());
    }
    void PrepareBattle() {
        Prepare(kBattleMode);
        screen.SetWorldWindow(-17, -8, 39, 19, false);
    }

    // Covers the whole screen, as later drawing over the block would.
    void Scribble() { screen.FillBox(-1e6f, -1e6f, 1e6f, 1e6f, kScribble); }

    // The pattern is back inside the area and the scribble everywhere else.
    void ExpectOnlyRestored(const Area& area) const {
        int wrong = 0;
        for (int y = 0; y < screen.Height(); ++y) {
            for (int x = 0; x < screen.Width(); ++x) {
                const int expected = area.Contains(x, y)
                                         ? before[static_cast<std::size_t>(y * screen.Width() + x)]
                                         : kScribble;
                wrong += screen.Pixel(x, y) != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    Screen screen;
    std::vector<std::uint8_t> before;
    std::vector<std::uint16_t> block = std::vector<std::uint16_t>(kMarkerBlockWords);
};

TEST_F(BlockTest, RestoringAtTheFirstCornerPutsTheBlockBackInTheMenuWindow) {
    Prepare(kMenuMode);
    screen.SetWorldWindow(0, 0, 319, 199, true);
    screen.SaveBlock(100, 50, 160, 101, block);
    Scribble();
    screen.RestoreBlock(100, 50, block);
    ExpectOnlyRestored({100, 50, 160, 101});
}

TEST_F(BlockTest, RestoringAtTheFirstCornerPutsAMarkerBlockBackInTheBattleWindow) {
    PrepareBattle();
    // The block of a player at (5, 9, 3.2): from the projection of (3, 7, 2.7) to that of
    // (7, 11, 7.2), with screen x = x + y / 2 and screen y = 0.34202015 y + z.
    const float ax = 3 + 7 / 2.0f;
    const float ay = 0.34202015f * 7 + 2.7f;
    const float bx = 7 + 11 / 2.0f;
    const float by = 0.34202015f * 11 + 7.2f;
    screen.SaveBlock(ax, ay, bx, by, block);
    Scribble();
    screen.RestoreBlock(ax, ay, block);
    ExpectOnlyRestored({268, 143, 337, 247});
}

TEST_F(BlockTest, CornersMayBeGivenInAnyOrder) {
    PrepareBattle();
    screen.SaveBlock(12.5f, 3.25f, 8.75f, 6.5f, block);  // bottom-right, then top-left
    Scribble();
    screen.RestoreBlock(8.75f, 3.25f, block);  // the corner of smaller x and smaller y
    ExpectOnlyRestored({294, 222, 337, 279});
}

TEST_F(BlockTest, RestoringElsewherePutsTheBlocksCornerThere) {
    Prepare(kMenuMode);  // no window: the top-left corner
    screen.SaveBlock(10, 10, 19, 14, block);
    screen.ClearScreen();
    screen.RestoreBlock(100, 50, block);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const bool moved = x >= 100 && x <= 109 && y >= 50 && y <= 54;
            const int expected = moved ? before[static_cast<std::size_t>((y - 40) * 320 + x - 90)] : 0;
            ASSERT_EQ(screen.Pixel(x, y), expected) << x << ", " << y;
        }
    }

    // With y upwards, the bottom-left corner: (1, 1)-(3, 4) is pixels 205..228 x 266..319,
    // and (-10, -5) is pixel (80, 426).
    PrepareBattle();
    screen.SaveBlock(1, 1, 3, 4, block);
    screen.ClearScreen();
    screen.RestoreBlock(-10, -5, block);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool moved = x >= 80 && x <= 103 && y >= 373 && y <= 426;
            const int expected =
                moved ? before[static_cast<std::size_t>((y - 373 + 266) * 640 + x - 80 + 205)] : 0;
            ASSERT_EQ(screen.Pixel(x, y), expected) << x << ", " << y;
        }
    }
}

// The part of a rectangle beyond the screen's edge is neither stored nor put back.
TEST_F(BlockTest, AClippedBlockIsRestoredWhereItWasTaken) {
    Prepare(kMenuMode);
    screen.SaveBlock(300, -10, 339, 20, block);
    Scribble();
    screen.RestoreBlock(300, -10, block);
    ExpectOnlyRestored({300, 0, 319, 20});

    PrepareBattle();
    screen.SaveBlock(36, 17.5f, 40, 20, block);  // past the right and the top: 605..650 x -18..27
    Scribble();
    screen.RestoreBlock(36, 17.5f, block);
    ExpectOnlyRestored({605, 0, 639, 27});

    PrepareBattle();
    screen.SaveBlock(-18, -9, -15, -6, block);  // past the left and the bottom: -11..23 x 444..497
    Scribble();
    screen.RestoreBlock(-18, -9, block);
    ExpectOnlyRestored({0, 444, 23, 479});
}

// A block past the right edge holds the columns up to the last one and no more, so that put back
// elsewhere it shows no pixel from beyond the edge; one on the last row reads no row after it.
TEST_F(BlockTest, ABlockPastTheRightEdgeAndOnTheLastRowHoldsOnlyTheScreensPixels) {
    Prepare(kMenuMode);
    screen.SaveBlock(310, 190, 330, 199, block);  // columns 310..319 of 310..330, rows 190..199
    EXPECT_EQ(block[0], 10);
    EXPECT_EQ(block[1], 10);
    screen.ClearScreen();
    screen.RestoreBlock(0, 0, block);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const bool moved = x <= 9 && y <= 9;
            const int expected = moved ? before[static_cast<std::size_t>((y + 190) * 320 + x + 310)] : 0;
            ASSERT_EQ(screen.Pixel(x, y), expected) << x << ", " << y;
        }
    }
}

TEST_F(BlockTest, ABlockWhollyOffTheScreenRestoresNothing) {
    PrepareBattle();
    screen.SaveBlock(-30, 0, -20, 5, block);
    Scribble();
    screen.RestoreBlock(0, 0, block);
    ExpectOnlyRestored({0, 0, -1, -1});
}

// The largest blocks of the game: a marker block anywhere players are placed (x -3 to 19, y -3
// to 29, heights up to 4), a blast block and the aiming block.
TEST_F(BlockTest, TheGamesBuffersHoldTheGamesBlocksWhole) {
    PrepareBattle();
    const auto pixelsPutBack = [&](float ax, float ay, float bx, float by, std::span<std::uint16_t> buffer) {
        screen.FillBox(-1e6f, -1e6f, 1e6f, 1e6f, 5);
        screen.SaveBlock(ax, ay, bx, by, buffer);
        screen.ClearScreen();
        screen.RestoreBlock(ax, ay, buffer);
        return std::count(screen.Pixels().begin(), screen.Pixels().end(), 5);
    };
    for (const float x : {-3.0f, 8.0f, 19.0f}) {
        for (const float y : {-3.0f, 13.0f, 29.0f}) {
            for (const float z : {0.0f, 2.5f, 4.0f}) {
                const float ax = (x - 2) + (y - 2) / 2;
                const float ay = 0.34202015f * (y - 2) + (z - 0.5f);
                const float bx = (x + 2) + (y + 2) / 2;
                const float by = 0.34202015f * (y + 2) + (z + 4);
                EXPECT_GE(pixelsPutBack(ax, ay, bx, by, block), 69 * 105) << x << ", " << y << ", " << z;
            }
        }
    }
    std::vector<std::uint16_t> missileBlock(kMissileBlockWords);
    // A blast around (10, 10, 3): from the projection of (9, 9, 2) to that of (11, 11, 4).
    EXPECT_GE(
        pixelsPutBack(9 + 9 / 2.0f, 0.34202015f * 9 + 2, 11 + 11 / 2.0f, 0.34202015f * 11 + 4, missileBlock),
        35 * 48);
    // The aiming block around a player at (10, 12, 3).
    const float sx = 10 + 12 / 2.0f;
    const float sy = 0.34202015f * 12 + 3;
    EXPECT_GE(pixelsPutBack(sx - 1.5f, sy - 1, sx + 1.5f, sy + 1.5f, missileBlock), 35 * 45);
}

TEST_F(BlockTest, ABlockTooBigForItsBufferIsRefusedWithoutWritingPastIt) {
    Prepare(kMenuMode);
    constexpr std::uint16_t kGuard = 0xBEEF;
    std::vector<std::uint16_t> words(200, kGuard);
    const std::span<std::uint16_t> small(words.data(), 100);
    screen.SaveBlock(0, 0, 99, 99, small);
    for (std::size_t i = 100; i < words.size(); ++i) {
        ASSERT_EQ(words[i], kGuard) << i;
    }
    Scribble();
    screen.RestoreBlock(0, 0, small);
    ExpectOnlyRestored({0, 0, -1, -1});

    // Too small even to say that the block is empty.
    words.assign(words.size(), kGuard);
    const std::span<std::uint16_t> tiny(words.data(), 3);
    screen.SaveBlock(0, 0, 1, 1, tiny);
    EXPECT_EQ(words[3], kGuard);
    screen.RestoreBlock(0, 0, tiny);
    screen.SaveBlock(0, 0, 1, 1, {});
    screen.RestoreBlock(0, 0, {});
    ExpectOnlyRestored({0, 0, -1, -1});
}

TEST_F(BlockTest, ABlockWithCornersThatAreNotNumbersIsEmpty) {
    Prepare(kMenuMode);
    screen.SaveBlock(kNaN, 0, 10, 10, block);
    Scribble();
    screen.RestoreBlock(0, 0, block);
    screen.SaveBlock(0, 0, 10, 10, block);
    screen.RestoreBlock(kNaN, 0, block);
    ExpectOnlyRestored({0, 0, -1, -1});
}

// A buffer that does not hold a block, cut short or filled with anything, is never read past
// its end (the sanitizer build checks the reading).
TEST_F(BlockTest, ACorruptBufferIsNeverReadPastItsEnd) {
    Prepare(kMenuMode);
    std::vector<std::uint16_t> words(block.begin(), block.end());
    screen.SaveBlock(0, 0, 59, 59, words);
    Scribble();
    const std::vector<std::uint16_t> cut(words.begin(), words.begin() + 100);  // 3600 pixels claimed
    screen.RestoreBlock(0, 0, cut);
    const std::vector<std::uint16_t> ones(50, 0xFFFF);
    screen.RestoreBlock(0, 0, ones);
    ExpectOnlyRestored({0, 0, -1, -1});

    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        std::vector<std::uint16_t> junk(random() % 40);
        for (std::uint16_t& word : junk) {
            word = static_cast<std::uint16_t>(random() % 4 == 0 ? random() % 8 : random());
        }
        screen.RestoreBlock(static_cast<float>(random() % 400) - 40, static_cast<float>(random() % 300) - 50,
                            junk);
    }
    EXPECT_EQ(screen.Pixels().size(), 320u * 200u);
}

}  // namespace
}  // namespace quadrake
