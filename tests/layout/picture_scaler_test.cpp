/*
 * Checks how a screen of palette pixels is scaled into a window picture. MakeScaleAxis turns each
 * axis into one tap per window pixel, naming a screen pixel and its share; any rest of the share
 * belongs to the next screen pixel. The first tests hold those taps against the geometry computed
 * in floating point. The later ones use the taps as the reference for PictureScaler, both for the
 * rectangle it says a box covers and for the pixels it draws. MixPixels and MakeFrameColours, on
 * which that reference rests, have tables of their own at the end.
 */
#include "layout/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "machine/palette.h"
#include "machine/screen.h"

namespace quadrake {
namespace {

std::string Sizes(int screen, int picture) {
    return std::to_string(screen) + " into " + std::to_string(picture);
}

// The screen and picture lengths of the game's screens in the windows players open: the default
// window, twice the screen, the whole of a 1920x1080 screen, small and odd windows.
struct Lengths {
    int screen;
    int picture;
};
const std::vector<Lengths> kEnlargements = {
    {640, 1269}, {480, 952},  {320, 1269}, {200, 952}, {640, 1280}, {480, 960}, {640, 1440},
    {480, 1080}, {320, 1440}, {200, 1080}, {640, 933}, {480, 700},  {320, 320}, {200, 333},
};
const std::vector<Lengths> kShrinkings = {{640, 320}, {480, 240}, {640, 457}, {480, 343}, {320, 319}};

// How many window pixels show the screen pixel alone, and its shares of all window pixels.
struct Coverage {
    std::vector<int> whole;
    std::vector<int> shares;
};
// Each tap hands out exactly kShareWhole, either to one screen pixel or split between two
// neighbours, so the shares of all screen pixels add up to kShareWhole times the number of taps.
Coverage CoverageOf(const ScaleAxis& axis, int screen) {
    Coverage c{std::vector<int>(static_cast<std::size_t>(screen)),
               std::vector<int>(static_cast<std::size_t>(screen))};
    for (const ScaleAxis::Tap& tap : axis.taps) {
        c.shares[tap.first] += tap.share;
        if (tap.share == kShareWhole) {
            ++c.whole[tap.first];
        } else {
            // Needs a screen pixel after tap.first. The next test asserts that a mixed tap never
            // starts at the last one.
            c.shares[tap.first + std::size_t{1}] += kShareWhole - tap.share;
        }
    }
    return c;
}

TEST(ScaleAxis, GivesEveryScreenPixelAnEqualShareOfTheEnlargedPicture) {
    for (const Lengths& l : kEnlargements) {
        const ScaleAxis axis = MakeScaleAxis(l.screen, l.picture);
        ASSERT_EQ(axis.taps.size(), static_cast<std::size_t>(l.picture)) << Sizes(l.screen, l.picture);
        const Coverage c = CoverageOf(axis, l.screen);
        // For 640 into 1269 this is 1, so a screen pixel may have one whole window pixel or none.
        // It has none when its 1.98 window pixels begin just after one border and end just before
        // another.
        const int fits = l.picture / l.screen;
        // When the picture is a multiple of the screen, as with 640 into 1280, the borders fall
        // between window pixels. Each screen pixel then gets exactly that many whole ones.
        const bool exact = l.picture % l.screen == 0;
        // The ideal share, seldom a whole number: 64 * 1269 / 640 = 126.9, so 126 and 127 both
        // pass the check below.
        const double share = static_cast<double>(kShareWhole) * l.picture / l.screen;
        for (int i = 0; i < l.screen; ++i) {
            const auto at = static_cast<std::size_t>(i);
            // As many whole window pixels as fit, or one fewer where both its borders cross one.
            EXPECT_LE(c.whole[at], fits) << Sizes(l.screen, l.picture) << ", pixel " << i;
            EXPECT_GE(c.whole[at], exact ? fits : fits - 1) << Sizes(l.screen, l.picture) << ", pixel " << i;
            // Its shares of the mixed pixels at its two borders make up the rest, to their rounding.
            EXPECT_LE(std::abs(c.shares[at] - share), 1.0) << Sizes(l.screen, l.picture) << ", pixel " << i;
        }
    }
}

TEST(ScaleAxis, MixesOnlyNeighboursInOrderAndOnlyAtTheirBorder) {
    for (const Lengths& l : kEnlargements) {
        const ScaleAxis axis = MakeScaleAxis(l.screen, l.picture);
        for (std::size_t i = 0; i < axis.taps.size(); ++i) {
            const ScaleAxis::Tap tap = axis.taps[i];
            const std::string where = Sizes(l.screen, l.picture) + ", window pixel " + std::to_string(i);
            // A share of 0 is ruled out: a window pixel that shows only the next screen pixel has
            // to name that one as its first, with the whole share.
            ASSERT_GT(tap.share, 0) << where;
            ASSERT_LE(tap.share, kShareWhole) << where;
            // A mixed tap also reads the screen pixel after its first. With 640 screen pixels its
            // first can be 638 at most, while a whole tap may name 639.
            ASSERT_LT(tap.first + (tap.share < kShareWhole ? 1 : 0), l.screen) << where;
            if (i > 0) {
                const ScaleAxis::Tap before = axis.taps[i - 1];
                // Steps of 0 or 1 mean that no screen pixel is skipped and none comes out of
                // order.
                EXPECT_TRUE(tap.first == before.first || tap.first == before.first + 1) << where;
                // A mixed pixel is the last one of its first screen pixel.
                EXPECT_TRUE(before.share == kShareWhole || tap.first == before.first + 1) << where;
            }
            // The first screen pixel's share is the part of the window pixel it covers.
            const double border = (tap.first + 1.0) * l.picture / l.screen;
            const double covered = std::min(border - static_cast<double>(i), 1.0);
            // Shares are whole numbers, so rounding may move one by up to a half; the 1e-9 allows
            // for the error of the doubles.
            EXPECT_NEAR(tap.share, covered * kShareWhole, 0.5 + 1e-9) << where;
        }
    }
}

TEST(ScaleAxis, ShrinksByTheTwoScreenPixelsNearestEachWindowPixel) {
    for (const Lengths& l : kShrinkings) {
        const ScaleAxis axis = MakeScaleAxis(l.screen, l.picture);
        for (std::size_t i = 0; i < axis.taps.size(); ++i) {
            const ScaleAxis::Tap tap = axis.taps[i];
            const std::string where = Sizes(l.screen, l.picture) + ", window pixel " + std::to_string(i);
            // The window pixel's centre, in screen pixels from the first one's centre.
            const double centre = (i + 0.5) * l.screen / l.picture - 0.5;
            // Turns the tap back into a position between its two screen pixels. With 640 into 320,
            // window pixel 0 has its centre at 0.5 * 2 - 0.5 = 0.5, which a first of 0 and a share
            // of 32 give back as 0 + 1 - 32 / 64.
            const double second = tap.first + 1.0 - tap.share / static_cast<double>(kShareWhole);
            // Half a share step is the closest a position can be held.
            EXPECT_NEAR(second, std::clamp(centre, 0.0, l.screen - 1.0), 0.5 / kShareWhole + 1e-9) << where;
        }
    }
}

// Every window pixel of the rectangle, and no other, shows some of the box.
TEST(PictureScaler, CoversABoxByTheWindowPixelsThatShowIt) {
    std::mt19937 random(16);
    const std::vector<PixelSize> pictures = {{1269, 952}, {1280, 960}, {1440, 1080}, {933, 700}, {320, 240}};
    for (const PixelSize screen : {PixelSize{640, 480}, PixelSize{320, 200}}) {
        for (const PixelSize picture : pictures) {
            const PictureScaler scaler(screen, picture, Vga256Palette(), FrameFormat{});
            for (int trial = 0; trial < 50; ++trial) {
                std::uniform_int_distribution<int> column(0, screen.w - 1);
                std::uniform_int_distribution<int> row(0, screen.h - 1);
                const int x1 = column(random);
                const int x2 = column(random);
                const int y1 = row(random);
                const int y2 = row(random);
                // The corners are drawn in any order and sorted here. A DrawnBox includes its
                // right and bottom pixels, whereas the PixelRect checked below ends before x + w
                // and y + h.
                const DrawnBox box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
                const PixelRect rect = scaler.Covering(box);
                // Tells whether the one or two screen pixels behind a window pixel overlap the
                // range from..to, both ends included. A mixed tap with a first of 4 shows pixels 4
                // and 5, so it belongs to a box ending at 4 and also to one starting at 5.
                const auto shows = [](const ScaleAxis& axis, int window, int from, int to) {
                    const ScaleAxis::Tap tap = axis.taps[static_cast<std::size_t>(window)];
                    const int last = tap.share == kShareWhole ? tap.first : tap.first + 1;
                    return tap.first <= to && last >= from;
                };
                for (int x = 0; x < picture.w; ++x) {
                    EXPECT_EQ(shows(scaler.Columns(), x, box.left, box.right),
                              x >= rect.x && x < rect.x + rect.w)
                        << "column " << x << " of " << picture.w;
                }
                for (int y = 0; y < picture.h; ++y) {
                    EXPECT_EQ(shows(scaler.Rows(), y, box.top, box.bottom),
                              y >= rect.y && y < rect.y + rect.h)
                        << "row " << y << " of " << picture.h;
                }
            }
            // A default box has to give the default rectangle rather than be scaled like the boxes
            // above.
            EXPECT_EQ(scaler.Covering(DrawnBox{}), PixelRect{});
        }
    }
}

// Fills the screen row by row with colour numbers below colours, which must lie between 1 and 256
// to fit a byte.
std::vector<std::uint8_t> RandomScreen(PixelSize size, int colours, std::mt19937& random) {
    std::uniform_int_distribution<int> colour(0, colours - 1);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.w * size.h));
    // Runs of equal rows and pixels, as the game's screens have, among random ones.
    for (int y = 0; y < size.h; ++y) {
        for (int x = 0; x < size.w; ++x) {
            const auto at = static_cast<std::size_t>(y * size.w + x);
            // Rows 1 and 2 repeat row 0, rows 7 to 9 repeat row 6, and so on. Row 0 has nothing
            // above it and is drawn like the remaining rows.
            if (y % 7 < 3 && y > 0) {
                pixels[at] = pixels[at - static_cast<std::size_t>(size.w)];
            } else if (x % 5 != 0 && x > 0) {
                // In the other rows a new colour is drawn at each fifth column and kept for the
                // four after it.
                pixels[at] = pixels[at - 1];
            } else {
                pixels[at] = static_cast<std::uint8_t>(colour(random));
            }
        }
    }
    return pixels;
}

// Reads a pixel as a word in the machine's own byte order, so that it compares directly with a
// FrameColours entry. Copying the bytes avoids reading them through a pointer of another type. The
// offset assumes rows without padding, which matches the pitch of picture.w * 4 that the tests
// give to Draw.
std::uint32_t Shown(const std::vector<std::uint8_t>& frame, PixelSize picture, int x, int y) {
    std::uint32_t word = 0;
    std::memcpy(&word, frame.data() + static_cast<std::size_t>((y * picture.w + x) * 4), 4);
    return word;
}

// Each window pixel, worked out on its own from the two axes' taps.
std::uint32_t Expected(const PictureScaler& scaler, const FrameColours& colours,
                       const std::vector<std::uint8_t>& pixels, PixelSize screen, int x, int y) {
    const ScaleAxis::Tap column = scaler.Columns().taps[static_cast<std::size_t>(x)];
    const ScaleAxis::Tap row = scaler.Rows().taps[static_cast<std::size_t>(y)];
    // Mixes within one screen row first; the two rows are mixed afterwards. MixPixels rounds each
    // time, so mixing down before across could differ in the last bit.
    const auto across = [&](int r) {
        const auto at = [&](int c) { return colours[pixels[static_cast<std::size_t>(r * screen.w + c)]]; };
        return column.share == kShareWhole ? at(column.first)
                                           : MixPixels(at(column.first), at(column.first + 1), column.share);
    };
    return row.share == kShareWhole ? across(row.first)
                                    : MixPixels(across(row.first), across(row.first + 1), row.share);
}

TEST(PictureScaler, ShowsEachWindowPixelAsItsTapsMixTheScreen) {
    std::mt19937 random(7);
    // Red sits in the lowest byte, blue in the third, and the top byte is set in each colour.
    // Mixing therefore has to leave that top byte at 0xff.
    const FrameFormat format{0, 8, 16, 0xff000000u};
    struct Case {
        PixelSize screen;
        std::span<const VgaColour> palette;
        PixelSize picture;
    };
    // The pictures include enlargements with mixed borders, two that shrink the screen (457x343
    // and 300x190), and 960x600, which is exactly three times 320x200.
    const std::vector<Case> cases = {
        {{640, 480}, Vga16Palette(), {1269, 952}}, {{640, 480}, Vga16Palette(), {1440, 1080}},
        {{640, 480}, Vga16Palette(), {457, 343}},  {{320, 200}, Vga256Palette(), {1269, 952}},
        {{320, 200}, Vga256Palette(), {960, 600}}, {{320, 200}, Vga256Palette(), {300, 190}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> pixels =
            RandomScreen(c.screen, static_cast<int>(c.palette.size()), random);
        PictureScaler scaler(c.screen, c.picture, c.palette, format);
        const FrameColours colours = MakeFrameColours(c.palette, format);
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(c.picture.w * c.picture.h * 4));
        scaler.Draw(pixels, {0, 0, c.picture.w, c.picture.h}, frame.data(), c.picture.w * 4);
        int wrong = 0;
        for (int y = 0; y < c.picture.h; ++y) {
            for (int x = 0; x < c.picture.w; ++x) {
                // The count goes up only on a mismatch, since && skips it otherwise. All
                // mismatches are counted, but just the first three are reported.
                if (Shown(frame, c.picture, x, y) != Expected(scaler, colours, pixels, c.screen, x, y) &&
                    ++wrong < 4) {
                    ADD_FAILURE() << c.screen.w << "x" << c.screen.h << " in " << c.picture.w << "x"
                                  << c.picture.h << ": window pixel " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A frame that redraws only the window pixels covering what changed is the frame of the whole
// changed screen.
TEST(PictureScaler, RedrawsWhatABoxChangedAsAWholeFrameShowsIt) {
    std::mt19937 random(12);
    for (const PixelSize picture : {PixelSize{1269, 952}, PixelSize{1000, 750}, PixelSize{500, 375}}) {
        for (const int mode : {kBattleMode, kMenuMode}) {
            Screen screen;
            screen.SetScreenMode(mode);
            const PixelSize size{screen.Width(), screen.Height()};
            PictureScaler scaler(size, picture, screen.Palette(), FrameFormat{});
            const auto bytes = static_cast<std::size_t>(picture.w * picture.h * 4);
            // Kept through all the steps, so a window pixel that one redraw misses keeps its old
            // colour and shows up in the comparison.
            std::vector<std::uint8_t> frame(bytes);
            const PixelRect whole{0, 0, picture.w, picture.h};
            // Taken before the first whole frame, which shows everything drawn up to here, so the
            // steps below are left with their own drawing.
            screen.TakeDrawnBox();
            scaler.Draw(screen.Pixels(), whole, frame.data(), picture.w * 4);
            for (int step = 0; step < 12; ++step) {
                std::uniform_real_distribution<float> x(0, static_cast<float>(size.w - 1));
                std::uniform_real_distribution<float> y(0, static_cast<float>(size.h - 1));
                // Gives 15 on even steps and 2, 4, up to 12 on odd ones, all below 16 and so
                // within a palette of 16 colours.
                const int colour = step % 2 == 0 ? 15 : 1 + step;
                if (step % 3 == 0) {
                    // C++ leaves open the order in which these arguments are evaluated, so
                    // compilers may draw different shapes from the same seed. The comparison does
                    // not depend on which shapes they are.
                    screen.FillBox(x(random), y(random), x(random), y(random), colour);
                } else {
                    screen.DrawLine(x(random), y(random), x(random), y(random), colour);
                }
                // The rectangle must also take in window pixels that merely mix in a changed
                // screen pixel, or a fringe of the old colour would remain along its edge.
                scaler.Draw(screen.Pixels(), scaler.Covering(screen.TakeDrawnBox()), frame.data(),
                            picture.w * 4);
                std::vector<std::uint8_t> fresh(bytes);
                // A new scaler has nothing left over from earlier calls, so anything stale in the
                // long-lived one would make the two frames differ.
                PictureScaler freshScaler(size, picture, screen.Palette(), FrameFormat{});
                freshScaler.Draw(screen.Pixels(), whole, fresh.data(), picture.w * 4);
                ASSERT_TRUE(frame == fresh) << "mode " << mode << " in " << picture.w << "x" << picture.h
                                            << ", after drawing " << step + 1;
            }
        }
    }
}

TEST(PictureScaler, MixesSixteenColoursAsTheirWindowPixelsMix) {
    // The first 16 colours of the 256-colour palette are the 16 of the battle screen: the table of
    // their mixes gives what mixing their window pixels gives.
    std::mt19937 random(3);
    const PixelSize screen{640, 480};
    const PixelSize picture{1269, 952};
    // Limited to 16 colours so that each pixel is a valid entry of both palettes used below.
    const std::vector<std::uint8_t> pixels = RandomScreen(screen, 16, random);
    const auto bytes = static_cast<std::size_t>(picture.w * picture.h * 4);
    std::vector<std::uint8_t> table(bytes);
    std::vector<std::uint8_t> mixed(bytes);
    PictureScaler(screen, picture, Vga16Palette(), FrameFormat{})
        .Draw(pixels, {0, 0, picture.w, picture.h}, table.data(), picture.w * 4);
    PictureScaler(screen, picture, Vga256Palette(), FrameFormat{})
        .Draw(pixels, {0, 0, picture.w, picture.h}, mixed.data(), picture.w * 4);
    EXPECT_TRUE(table == mixed);
}

TEST(MixPixels, MixesEachByteByItsShareRounded) {
    struct Case {
        std::uint32_t first;
        std::uint32_t second;
        int share;
        std::uint32_t mixed;
    };
    // The last row, traced for its lowest byte: (0x30 * 16 + 0x60 * 48) / 64 = 84, which is 0x54.
    // Its top byte mixes 0xff with 0xff and stays as it is.
    const std::vector<Case> cases = {
        {0x00ff0000u, 0x000000ffu, 32, 0x00800080u},  // half and half, 127.5 rounded up
        {0x12345678u, 0x9abcdef0u, kShareWhole, 0x12345678u},
        {0x12345678u, 0x9abcdef0u, 0, 0x9abcdef0u},
        {0xffffffffu, 0x00000000u, 1, 0x04040404u},  // 255 / 64 = 3.98: no byte spills into the next
        {0x00000000u, 0xffffffffu, 63, 0x04040404u},
        {0xff102030u, 0xff405060u, 16, 0xff344454u},  // a quarter of the first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MixPixels(c.first, c.second, c.share), c.mixed)
            << std::hex << c.first << " " << c.second << " " << c.share;
    }
}

TEST(MakeFrameColours, PutsEachChannelWhereTheWindowKeepsIt) {
    // Colour 1 is blue (0, 0, 42 of 63 on the DAC), colour 4 red (42, 0, 0); beyond the palette black.
    const FrameColours xrgb = MakeFrameColours(Vga16Palette(), FrameFormat{});
    // The DAC's 0 to 63 is stretched to 0 to 255, so 42 becomes 42 * 255 / 63 = 170, or 0xaa.
    EXPECT_EQ(xrgb[1], 0x000000aau);
    EXPECT_EQ(xrgb[4], 0x00aa0000u);
    EXPECT_EQ(xrgb[15], 0x00ffffffu);
    EXPECT_EQ(xrgb[16], 0u);
    const FrameColours abgr = MakeFrameColours(Vga16Palette(), FrameFormat{0, 8, 16, 0xff000000u});
    EXPECT_EQ(abgr[1], 0xffaa0000u);
    EXPECT_EQ(abgr[4], 0xff0000aau);
    // Black beyond the palette still carries the bits that this format sets in each pixel.
    EXPECT_EQ(abgr[200], 0xff000000u);
}

}  // namespace
}  // namespace quadrake
