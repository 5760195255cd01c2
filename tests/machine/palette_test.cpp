/*
 * Checks the 16-colour and 256-colour palettes against known entries, and the conversion of their
 * 6-bit DAC values to 8 bits. Both palettes go through one helper that compares a single entry.
 */
#include "machine/palette.h"

#include <gtest/gtest.h>

namespace quadrake {
namespace {

// Components are DAC values from 0 to 63.
struct KnownColour {
    int index;
    int r, g, b;
};

void ExpectColour(std::span<const VgaColour> palette, const KnownColour& known) {
    const VgaColour& colour = palette[static_cast<std::size_t>(known.index)];
    // The index is added to each message because one test checks many entries.
    EXPECT_EQ(colour.r, known.r) << known.index;
    EXPECT_EQ(colour.g, known.g) << known.index;
    EXPECT_EQ(colour.b, known.b) << known.index;
}

TEST(Palette, HasTheSixteenStandardColours) {
    const KnownColour colours[] = {
        {0, 0, 0, 0},     {1, 0, 0, 42},    {2, 0, 42, 0},    {3, 0, 42, 42},
        {4, 42, 0, 0},    {5, 42, 0, 42},   {6, 42, 21, 0},   {7, 42, 42, 42},
        {8, 21, 21, 21},  {9, 21, 21, 63},  {10, 21, 63, 21}, {11, 21, 63, 63},
        {12, 63, 21, 21}, {13, 63, 21, 63}, {14, 63, 63, 21}, {15, 63, 63, 63},
    };
    // The sizes are asserted first, since indexing a span past its end is undefined.
    ASSERT_EQ(Vga16Palette().size(), 16u);
    ASSERT_EQ(Vga256Palette().size(), 256u);
    for (const KnownColour& colour : colours) {
        ExpectColour(Vga16Palette(), colour);
        ExpectColour(Vga256Palette(), colour);
    }
}

// Entries of the VGA BIOS default table: the grey ramp, the three intensities of hue wheels
// with their three saturations, and the black end.
TEST(Palette, HasTheDefaultTwoHundredFiftySixColours) {
    // Each wheel has 24 hues, and three saturations make 72 entries per intensity. The intensities
    // therefore start at 32, 104 and 176, with peaks of 63, 28 and 16, and the black end starts at
    // 176 + 72 = 248.
    const KnownColour colours[] = {
        {16, 0, 0, 0},     {17, 5, 5, 5},     {23, 24, 24, 24},  {28, 45, 45, 45},  {31, 63, 63, 63},
        {32, 0, 0, 63},    {34, 31, 0, 63},   {36, 63, 0, 63},   {40, 63, 0, 0},    {44, 63, 63, 0},
        {48, 0, 63, 0},    {52, 0, 63, 63},   {55, 0, 16, 63},   {56, 31, 31, 63},  {78, 31, 47, 63},
        {80, 45, 45, 63},  {100, 45, 63, 63}, {104, 0, 0, 28},   {114, 28, 14, 0},  {122, 0, 28, 14},
        {128, 14, 14, 28}, {150, 14, 21, 28}, {152, 20, 20, 28}, {175, 20, 22, 28}, {176, 0, 0, 16},
        {190, 8, 16, 0},   {200, 8, 8, 16},   {227, 15, 11, 16}, {247, 11, 12, 16}, {248, 0, 0, 0},
        {255, 0, 0, 0},
    };
    for (const KnownColour& colour : colours) {
        ExpectColour(Vga256Palette(), colour);
    }
}

TEST(Palette, DacValuesBecomeEightBitIntensities) {
    // The value is scaled by 255 / 63 and rounded to nearest, so 21 gives 85 and 63 reaches full
    // 255; multiplying by four would stop at 252.
    EXPECT_EQ(DacTo8Bit(0), 0);
    EXPECT_EQ(DacTo8Bit(21), 85);
    EXPECT_EQ(DacTo8Bit(42), 170);
    EXPECT_EQ(DacTo8Bit(16), 65);   // 64.76
    EXPECT_EQ(DacTo8Bit(31), 125);  // 125.48
    EXPECT_EQ(DacTo8Bit(63), 255);
}

}  // namespace
}  // namespace quadrake
