/*
 * Prints text on a Screen and reads the picture back pixel by pixel, comparing each cell with the
 * bitmaps in the font tables. One test ties those tables to the console fonts installed on the
 * machine, which makes them a fit reference for the others. The cell tests run once for each text
 * mode on a picture flooded with colour 4, so a pixel that still has colour 4 was not touched by
 * text. Rows and columns count from 1, and the cursor carries over from one print to the next.
 */
#include "machine/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "machine/cell_font.h"

namespace quadrake {
namespace {

// The expected grid of a text mode, stated here rather than asked of the Screen. A cell is 8
// pixels wide in both modes, so only the height is kept; it also selects the font table.
struct CellMode {
    int mode;
    int rows, columns, cellHeight;
};

// 40 columns by 25 rows of 8x8 cells cover 320 x 200 pixels; the 80 by 30 cells of 8x16 below
// cover 640 x 480.
constexpr CellMode kMenuCells = {kMenuMode, 25, 40, 8};
constexpr CellMode kBattleCells = {kBattleMode, 30, 80, 16};

// A glyph takes one byte per pixel row and the glyphs follow each other in code order, so 'A' (65)
// starts at byte 520 of the 8x8 table and at byte 1040 of the 8x16 table. The unsigned code keeps
// the offset from going negative.
const std::uint8_t* Glyph(int cellHeight, unsigned char code) {
    return (cellHeight == 8 ? kCellFont8x8.data() : kCellFont8x16.data()) + code * cellHeight;
}

// The cell at (row, column) shows exactly the glyph of code, colour 15 on colour 0.
::testing::AssertionResult CellShows(const Screen& screen, const CellMode& cells, int row, int column,
                                     unsigned char code) {
    const std::uint8_t* glyph = Glyph(cells.cellHeight, code);
    for (int y = 0; y < cells.cellHeight; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The highest bit is the leftmost pixel: x = 0 tests 0x80 and x = 7 tests 0x01.
            const int expected = (glyph[y] & (0x80 >> x)) != 0 ? 15 : 0;
            // Pixel takes x before y, while the cell is given as row before column. Cell (3, 5) of
            // the 8x16 grid has its top left pixel at x = 32, y = 32.
            const int actual = screen.Pixel((column - 1) * 8 + x, (row - 1) * cells.cellHeight + y);
            if (actual != expected) {
                return ::testing::AssertionFailure()
                       << "cell " << row << ", " << column << " pixel " << x << ", " << y << " is " << actual
                       << " instead of " << expected;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

std::size_t CountOf(const Screen& screen, int colour) {
    return static_cast<std::size_t>(std::count(screen.Pixels().begin(), screen.Pixels().end(), colour));
}

// A missing file or a failing gzip gives few or no bytes rather than an error, so the caller has
// to check the size.
std::vector<std::uint8_t> DecompressedFont(const char* name) {
    const std::string command = std::string("gzip -dc /usr/share/consolefonts/") + name;
    std::vector<std::uint8_t> bytes;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        // c stays an int until it has been compared with EOF, so that a font byte of 255 does not
        // end the loop.
        for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe))
            bytes.push_back(static_cast<std::uint8_t>(c));
        pclose(pipe);
    }
    return bytes;
}

TEST(CellFont, HoldsTheGlyphsOfTheConsoleFonts) {
    const std::vector<std::uint8_t> font8 = DecompressedFont("Lat15-VGA8.psf.gz");
    const std::vector<std::uint8_t> font16 = DecompressedFont("Lat15-VGA16.psf.gz");
    // The glyphs start behind a 4-byte header. These size checks must stop the test, because
    // std::equal below would otherwise read past the end of a short file.
    ASSERT_GE(font8.size(), 4 + kCellFont8x8.size());
    ASSERT_GE(font16.size(), 4 + kCellFont8x16.size());
    EXPECT_TRUE(std::equal(kCellFont8x8.begin(), kCellFont8x8.end(), font8.begin() + 4));
    EXPECT_TRUE(std::equal(kCellFont8x16.begin(), kCellFont8x16.end(), font16.begin() + 4));
    // The blank is blank and the letters have ink.
    EXPECT_EQ(std::count(Glyph(16, ' '), Glyph(16, ' ') + 16, 0), 16);
    // Of the 8 rows of 'A' at least one is empty and at least one is not.
    EXPECT_GT(std::count(Glyph(8, 'A'), Glyph(8, 'A') + 8, 0), 0);
    EXPECT_LT(std::count(Glyph(8, 'A'), Glyph(8, 'A') + 8, 0), 8);
}

class CellTextTest : public ::testing::TestWithParam<CellMode> {
protected:
    void SetUp() override {
        screen.SetScreenMode(GetParam().mode);
        // The box reaches far beyond the picture, so the same call fills it in either mode. Colour
        // 4 is neither the ink (15) nor the background (0) of a cell.
        screen.FillBox(0, 0, 10000, 10000, 4);  // earlier drawing under the text
    }
    Screen screen;
};

TEST_P(CellTextTest, EachCellIsDrawnWholeWhiteOnBlack) {
    const CellMode& cells = GetParam();
    screen.SetTextCursor(3, 5);
    screen.PrintText("A9~", false);
    EXPECT_TRUE(CellShows(screen, cells, 3, 5, 'A'));
    EXPECT_TRUE(CellShows(screen, cells, 3, 6, '9'));
    EXPECT_TRUE(CellShows(screen, cells, 3, 7, '~'));
    // Three cells lose colour 4 and no other pixel does: 192 pixels with 8x8 cells, 384 with 8x16
    // cells.
    EXPECT_EQ(CountOf(screen, 4),
              screen.Pixels().size() - 3 * 8 * static_cast<std::size_t>(cells.cellHeight));
    EXPECT_EQ(screen.TextRow(), 3);
    EXPECT_EQ(screen.TextColumn(), 8);
}

// Every row pattern of every glyph, in the first and the last column of the grid.
TEST_P(CellTextTest, EveryPrintableGlyphIsDrawnExactlyInEveryColumnOfTheRow) {
    const CellMode& cells = GetParam();
    for (int code = 32; code <= 126; ++code) {
        // The cursor is set anew for each glyph, as printing moves it on. Each glyph lands on the
        // one before it, so ink left over from the old glyph would show up as well.
        for (const int column : {1, cells.columns}) {
            screen.SetTextCursor(2, column);
            screen.PrintText(std::string(1, static_cast<char>(code)), false);
            EXPECT_TRUE(CellShows(screen, cells, 2, column, static_cast<unsigned char>(code)))
                << "code " << code;
        }
    }
}

TEST_P(CellTextTest, EndLineGoesToTheFirstColumnOfTheNextRow) {
    screen.SetTextCursor(2, 10);
    screen.PrintText("ab", true);
    EXPECT_EQ(screen.TextRow(), 3);
    EXPECT_EQ(screen.TextColumn(), 1);
    screen.PrintText("c", false);
    EXPECT_TRUE(CellShows(screen, GetParam(), 3, 1, 'c'));
    // The cursor stands at row 3, column 2 after the "c"; an empty text with a line end still
    // moves it to the next row.
    screen.PrintText("", true);
    EXPECT_EQ(screen.TextRow(), 4);
    EXPECT_EQ(screen.TextColumn(), 1);
}

TEST_P(CellTextTest, TextPastTheLastColumnGoesOnInTheNextRow) {
    const CellMode& cells = GetParam();
    // Two cells are left in row 2, so 'z' is the first character to wrap and leaves the cursor in
    // column 2 of row 3.
    screen.SetTextCursor(2, cells.columns - 1);
    screen.PrintText("xyz", false);
    EXPECT_TRUE(CellShows(screen, cells, 2, cells.columns - 1, 'x'));
    EXPECT_TRUE(CellShows(screen, cells, 2, cells.columns, 'y'));
    EXPECT_TRUE(CellShows(screen, cells, 3, 1, 'z'));
    EXPECT_EQ(screen.TextRow(), 3);
    EXPECT_EQ(screen.TextColumn(), 2);
}

TEST_P(CellTextTest, NothingIsDrawnBelowTheLastRow) {
    const CellMode& cells = GetParam();
    // 'p' takes the last cell of the grid and 'q' has none. The picture must not scroll, which
    // would move or overwrite pixels of colour 4.
    screen.SetTextCursor(cells.rows, cells.columns);
    screen.PrintText("pq", true);
    EXPECT_TRUE(CellShows(screen, cells, cells.rows, cells.columns, 'p'));
    EXPECT_EQ(CountOf(screen, 4), screen.Pixels().size() - 8 * static_cast<std::size_t>(cells.cellHeight));
    screen.PrintText("more text that has nowhere to go", true);
    EXPECT_EQ(CountOf(screen, 4), screen.Pixels().size() - 8 * static_cast<std::size_t>(cells.cellHeight));
    // The row rests one below the grid, at 26 or 31, however many line ends follow. Setting the
    // cursor makes text visible again.
    EXPECT_EQ(screen.TextRow(), cells.rows + 1);
    screen.SetTextCursor(1, 1);
    screen.PrintText("r", false);
    EXPECT_TRUE(CellShows(screen, cells, 1, 1, 'r'));
}

TEST_P(CellTextTest, CharactersOutsideThePrintableRangeAreBlankCells) {
    // Codes 1, 10, 127 and 233 take one cell each; the newline does not start a new row. The
    // cursor is not set first, so this also relies on a new screen starting at row 1, column 1.
    screen.PrintText(std::string("\x01\n\x7f\xe9", 4), false);
    for (int column = 1; column <= 4; ++column)
        EXPECT_TRUE(CellShows(screen, GetParam(), 1, column, ' ')) << column;
    EXPECT_EQ(screen.TextColumn(), 5);
}

TEST_P(CellTextTest, TheCursorIsKeptOnTheTextGrid) {
    const CellMode& cells = GetParam();
    screen.SetTextCursor(0, -4);
    EXPECT_EQ(screen.TextRow(), 1);
    EXPECT_EQ(screen.TextColumn(), 1);
    // Row and column are limited separately, each to its own last value. SetTextCursor thus never
    // reaches the row below the grid that printing can end in.
    screen.SetTextCursor(cells.rows + 5, cells.columns + 1);
    EXPECT_EQ(screen.TextRow(), cells.rows);
    EXPECT_EQ(screen.TextColumn(), cells.columns);
}

TEST_P(CellTextTest, PrintNumberPrintsTheNumberAndOneBlank) {
    screen.SetTextCursor(4, 1);
    // Five characters and the blank fill columns 1 to 6. The value is exact in binary, so no
    // rounding digits can appear.
    screen.PrintNumber(-12.5f);
    EXPECT_EQ(screen.TextRow(), 4);
    EXPECT_EQ(screen.TextColumn(), 7);
    const std::string expected = "-12.5 ";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(CellShows(screen, GetParam(), 4, static_cast<int>(i) + 1,
                              static_cast<unsigned char>(expected[i])));
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, CellTextTest, ::testing::Values(kMenuCells, kBattleCells),
                         [](const ::testing::TestParamInfo<CellMode>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must differ.
                             return info.param.mode == kMenuMode ? std::string("Menu8x8")
                                                                 : std::string("Battle8x16");
                         });

}  // namespace
}  // namespace quadrake
