// Drawing menu text from the glyph rows: cells, blanks, the overlapping row layout and the shadow.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_machine.h"
#include "ui/font.h"

namespace quadrake {
namespace {

using testing::TestMachine;
using Pixels = std::map<std::pair<int, int>, int>;  // (x, y) -> colour

// Neither 0, which the expected shadows use, nor the ink colour, so a stray shadow or ink pixel
// differs from untouched screen.
constexpr int kBackground = 7;
constexpr int kInk = 12;

// GoogleTest builds a new fixture, and so a new machine, for each test. Cases looped inside one
// test share it and must reset the screen and glyphs themselves.
class DrawFontTextTest : public ::testing::Test {
protected:
    DrawFontTextTest() { screen().FillBox(0, 0, 319, 199, kBackground); }

    Screen& screen() { return machine_.screen; }
    Game& game() { return *machine_.game; }
    void SetRows(int code, const std::map<int, int>& rows) {
        // Writes just the rows listed, so any others keep what they held.
        for (const auto& [row, value] : rows) game().glyphs[code][row] = static_cast<std::int16_t>(value);
    }

    // Every pixel of the screen: the listed colour, or the background.
    void ExpectOnly(const Pixels& expected) {
        int wrong = 0;
        for (int y = 0; y < screen().Height(); ++y) {
            for (int x = 0; x < screen().Width(); ++x) {
                const auto it = expected.find({x, y});
                const int colour = it == expected.end() ? kBackground : it->second;
                // The count goes up for a mismatch alone. The first five are reported one by one,
                // and the check after the loops gives the total.
                if (screen().Pixel(x, y) != colour && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int{screen().Pixel(x, y)}
                                  << ", expected " << colour;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }

private:
    TestMachine machine_;
};

// The pixels of one solid cell: Block(100, 50, c) covers x 100 to 103 and y 50 to 58.
Pixels Block(int left, int top, int colour) {
    Pixels pixels;
    for (int y = top; y < top + 9; ++y) {
        for (int x = left; x < left + 4; ++x) pixels[{x, y}] = colour;
    }
    return pixels;
}

TEST_F(DrawFontTextTest, EmptyTextDrawsNothing) {
    // With every glyph solid, any character drawn by mistake would leave pixels.
    for (int code = kFirstGlyph; code <= kLastGlyph; ++code) game().glyphs[code].fill(255);
    DrawFontText(game(), "", 100, 50, kInk, TextStyle::Shadow);
    ExpectOnly({});
}

// Row byte 255 in all eight rows is a solid 4x9 cell; each character moves 5 pixels on, and
// blanks and codes without a glyph leave their cell empty.
TEST_F(DrawFontTextTest, DrawsEachCharacterInItsCell) {
    // The codes of '~' (126) and \x01 lie outside the glyph range 33 to 122. The last literal is
    // split because a hex escape takes in every hex digit after it: "\x01A" would be a single
    // character.
    const std::pair<std::string, int> cases[] = {{"A", 100},
                                                 {" A", 105},
                                                 {"  A", 110},
                                                 {"~A", 105},
                                                 {"\x01"
                                                  "A",
                                                  105}};
    for (const auto& [text, left] : cases) {
        SCOPED_TRACE("\"" + text + "\"");
        screen().FillBox(0, 0, 319, 199, kBackground);
        game().glyphs['A'].fill(255);
        DrawFontText(game(), text, 100, 50, kInk, TextStyle::Plain);
        ExpectOnly(Block(left, 50, kInk));
    }
}

TEST_F(DrawFontTextTest, ShadowFallsOneDownAndRightUnderTheGlyph) {
    constexpr int x = 40, y = 60;
    struct Case {
        const char* what;
        std::map<int, int> rows;
        TextStyle style;
        Pixels expected;
    };
    const Case cases[] = {
        {"line 3 from the high half of row 3",
         {{3, 0x80}},
         TextStyle::Shadow,
         {{{x, y + 3}, kInk}, {{x + 1, y + 4}, 0}}},
        {"line 3 from the low half of row 4",
         {{4, 0x08}},
         TextStyle::Shadow,
         {{{x, y + 3}, kInk}, {{x + 1, y + 4}, 0}}},
        {"a later row's pixel over the shadow",
         {{3, 0x80}, {5, 0x04}},
         TextStyle::Shadow,
         {{{x, y + 3}, kInk}, {{x + 1, y + 4}, kInk}, {{x + 2, y + 5}, 0}}},
        {"the same row's pixel over the shadow",
         {{4, 0x48}},
         TextStyle::Shadow,
         {{{x, y + 3}, kInk}, {{x + 1, y + 4}, kInk}, {{x + 2, y + 5}, 0}}},
        {"the first and the last line",
         {{1, 0x08}, {8, 0x10}},
         TextStyle::Shadow,
         {{{x, y}, kInk}, {{x + 1, y + 1}, 0}, {{x + 3, y + 8}, kInk}, {{x + 4, y + 9}, 0}}},
        {"no shadow in plain text", {{3, 0x80}}, TextStyle::Plain, {{{x, y + 3}, kInk}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen().FillBox(0, 0, 319, 199, kBackground);
        // Clears the rows set by the previous case, which SetRows would leave in place.
        game().glyphs['B'].fill(0);
        SetRows('B', c.rows);
        DrawFontText(game(), "B", x, y, kInk, c.style);
        ExpectOnly(c.expected);
    }
}

// The rows overlap by a line: bit 7 - k of row j is column k of line j, bit 3 - k column k of
// line j - 1.
TEST_F(DrawFontTextTest, RowByteCoversTwoLines) {
    SetRows('C', {{3, 0x96}});
    DrawFontText(game(), "C", 10, 20, kInk, TextStyle::Plain);
    ExpectOnly({{{10, 23}, kInk}, {{13, 23}, kInk}, {{11, 22}, kInk}, {{12, 22}, kInk}});
}

}  // namespace
}  // namespace quadrake
