/*
 * Draws on a Screen, writes it as a PNG and reads the file back through libpng without conversion,
 * so the stored palette and colour numbers can be compared with the screen's own. An empty reason
 * from the writer means success, and each test checks it before opening the file. Further tests
 * pin palette values worked out by hand, the sameness of two files from one screen, and the reason
 * given when a path cannot be opened or a write fails. The files go to the test's temporary folder
 * and are removed at the end of a test that passes.
 */
#include "output/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quadrake {
namespace {

// Holds colour numbers apart from the colours they stand for, so a wrong pixel and a wrong palette
// entry fail separate checks.
struct IndexedPng {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> pixels;  // one byte each, row by row
};

// Reads the PNG as it is stored, without any conversion. Kept free of objects with destructors
// between setjmp and the reading, because a libpng error leaves by longjmp.
bool ReadPng(std::FILE* file, IndexedPng& image) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 when first called; a libpng error in the calls below jumps back here with
    // another value. The jump target must therefore be set before any reading starts.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    image.bitDepth = png_get_bit_depth(png, info);
    image.colourType = png_get_color_type(png, info);
    png_colorp palette = nullptr;
    int paletteSize = 0;
    if (png_get_PLTE(png, info, &palette, &paletteSize) != 0) {
        // The palette and the rows belong to libpng and go when its structs are destroyed, so both
        // are copied out first.
        image.palette.assign(palette, palette + paletteSize);
    }
    const png_bytepp rows = png_get_rows(png, info);
    for (png_uint_32 y = 0; y < image.height; ++y) {
        // Taking width bytes from a row is right only for one byte per pixel, that is, a palette
        // image 8 bits deep; the test checks both properties.
        image.pixels.insert(image.pixels.end(), rows[y], rows[y] + image.width);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

std::string TempPath(const std::string& name) {
    return (std::filesystem::path(::testing::TempDir()) / ("quadrake_png_writer_" + name)).string();
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<char> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A screen with some of everything: the colour numbers of the mode in a row, a line and text.
Screen DrawnScreen(int mode) {
    Screen screen;
    screen.SetScreenMode(mode);
    // Colour n goes to x = n in row 3, so every palette number occurs in the pixels.
    for (int colour = 0; colour < static_cast<int>(screen.Palette().size()); ++colour) {
        screen.PlotPoint(static_cast<float>(colour), 3, colour);
    }
    // The line ends in the bottom right corner, so a picture cut short by a row or a column would
    // not match.
    screen.DrawLine(0, 10, static_cast<float>(screen.Width() - 1), static_cast<float>(screen.Height() - 1),
                    12);
    screen.SetTextCursor(2, 3);
    screen.PrintText("QUADRAKE", false);
    return screen;
}

// The parameter is the screen mode.
class PngWriterTest : public ::testing::TestWithParam<int> {};

TEST_P(PngWriterTest, ReadsBackAsTheScreenWithItsPalette) {
    const Screen screen = DrawnScreen(GetParam());
    const std::string path = TempPath("mode" + std::to_string(GetParam()) + ".png");
    ASSERT_EQ(WriteScreenPng(screen, path).reason, "");

    IndexedPng image;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    const bool read = ReadPng(file, image);
    // Closed before the result is asserted, so that a failed read does not leave the file open.
    std::fclose(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(image.width, static_cast<png_uint_32>(screen.Width()));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(screen.Height()));
    EXPECT_EQ(image.bitDepth, 8);
    EXPECT_EQ(image.colourType, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(image.palette.size(), screen.Palette().size());
    for (std::size_t i = 0; i < image.palette.size(); ++i) {
        const VgaColour& vga = screen.Palette()[i];
        // VGA levels run from 0 to 63 and PNG levels from 0 to 255. Level 42 becomes 170 exactly;
        // level 16 becomes 64.76, rounded to 65, where multiplying by 4 would give 64.
        EXPECT_EQ(image.palette[i].red, std::lround(vga.r * 255.0 / 63.0)) << i;
        EXPECT_EQ(image.palette[i].green, std::lround(vga.g * 255.0 / 63.0)) << i;
        EXPECT_EQ(image.palette[i].blue, std::lround(vga.b * 255.0 / 63.0)) << i;
    }
    // With both ends given, std::equal also fails when the number of pixels differs.
    EXPECT_TRUE(
        std::equal(image.pixels.begin(), image.pixels.end(), screen.Pixels().begin(), screen.Pixels().end()));
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(BothModes, PngWriterTest, ::testing::Values(kMenuMode, kBattleMode));

// The expected values are written out as numbers, so an error in the scaling formula shared by the
// writer and the test above would still show.
TEST(PngWriter, KnownPaletteEntries) {
    Screen screen;
    const std::string path = TempPath("palette.png");
    ASSERT_EQ(WriteScreenPng(screen, path).reason, "");
    IndexedPng image;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(ReadPng(file, image));
    std::fclose(file);
    ASSERT_EQ(image.palette.size(), 256u);
    EXPECT_EQ(image.palette[6].red, 170);  // brown: 42, 21, 0
    EXPECT_EQ(image.palette[6].green, 85);
    EXPECT_EQ(image.palette[55].green, 65);  // 0, 16, 63
    EXPECT_EQ(image.palette[55].blue, 255);
    std::filesystem::remove(path);
}

TEST(PngWriter, TheSameScreenGivesTheSameBytes) {
    const Screen screen = DrawnScreen(kBattleMode);
    const std::string first = TempPath("first.png");
    const std::string second = TempPath("second.png");
    ASSERT_EQ(WriteScreenPng(screen, first).reason, "");
    ASSERT_EQ(WriteScreenPng(screen, second).reason, "");
    const std::vector<char> bytes = FileBytes(first);
    // Two unreadable files would both be empty and compare equal, so this comes first.
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, FileBytes(second));
    // A tIME chunk stores the time of the last change. Two files written within the same second
    // would still be equal with it, so its absence is checked separately.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("tIME"), std::string::npos);
    std::filesystem::remove(first);
    std::filesystem::remove(second);
}

TEST(PngWriter, AnUnwritablePathGivesTheReason) {
    const Screen screen;
    // The folders are missing and the writer does not create them; the reason is the system's own
    // text for the error.
    EXPECT_EQ(WriteScreenPng(screen, TempPath("no/such/folder/shot.png")).reason,
              "No such file or directory");
    EXPECT_NE(WriteScreenPng(screen, ::testing::TempDir()).reason, "");  // a folder
    EXPECT_NE(WriteScreenPng(screen, "").reason, "");
}

TEST(PngWriter, AFailingWriteGivesTheReason) {
    // Only the device itself: anything else there would be replaced by the picture.
    if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full device here";
    // The device can be opened, but writing to it fails as on a full disk, so this reaches errors
    // that come after a successful open.
    EXPECT_EQ(WriteScreenPng(DrawnScreen(kBattleMode), "/dev/full").reason, "No space left on device");
}

}  // namespace
}  // namespace quadrake
