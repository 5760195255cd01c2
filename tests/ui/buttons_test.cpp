// Panels, bevelled frames, text buttons and the button table.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_machine.h"
#include "ui/buttons.h"
#include "ui/panels.h"

namespace quadrake {
namespace {

using testing::TestMachine;

// The picture a test expects, painted layer by layer, compared pixel by pixel.
class Picture {
public:
    // Copies the screen as it is now, so a test builds its Picture before it draws; pixels the
    // test does not paint are then expected to stay unchanged.
    explicit Picture(const Screen& screen)
        : width_(screen.Width()), pixels_(screen.Pixels().begin(), screen.Pixels().end()) {}

    // Both corners are inside: Box(10, 20, 49, 20) paints 40 pixels of one row. A later box covers
    // an earlier one.
    void Box(int x1, int y1, int x2, int y2, int colour) {
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) Set(x, y, colour);
        }
    }
    // There is no range check: an x equal to the width would land in column 0 of the next row.
    void Set(int x, int y, int colour) {
        pixels_[static_cast<std::size_t>(y * width_ + x)] = static_cast<std::uint8_t>(colour);
    }

    // Counts every wrong pixel but prints only the first five, so a shifted panel does not flood
    // the log; the final check gives the full count. The screen must have the size of the one
    // copied.
    void ExpectOn(const Screen& screen) const {
        int wrong = 0;
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            if (screen.Pixels()[i] != pixels_[i] && ++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << i % static_cast<std::size_t>(width_) << ", "
                              << i / static_cast<std::size_t>(width_) << ") is " << int{screen.Pixels()[i]}
                              << ", expected " << int{pixels_[i]};
            }
        }
        EXPECT_EQ(wrong, 0);
    }

private:
    int width_;
    std::vector<std::uint8_t> pixels_;
};

struct Rect {
    int x1, y1, x2, y2;
    bool operator==(const Rect&) const = default;
};

Rect Stored(const Game& game, int id) {
    const ButtonTable& b = game.buttons;
    const auto i = static_cast<std::size_t>(id);
    return {b.x1[i], b.y1[i], b.x2[i], b.y2[i]};
}

TEST(Frames, RaisedAndSunkenBevels) {
    for (const bool raised : {true, false}) {
        SCOPED_TRACE(raised ? "raised" : "sunken");
        TestMachine machine;
        Picture expected(machine.screen);
        const int topLeft = raised ? 15 : 8;
        const int bottomRight = raised ? 8 : 15;
        // The four strips fix who owns the shared corners: the top row stops at 49, so (50, 20)
        // takes the right edge's colour, and the bottom row starts at 11, so (10, 40) takes the
        // left edge's.
        expected.Box(10, 20, 49, 20, topLeft);
        expected.Box(10, 20, 10, 40, topLeft);
        expected.Box(50, 20, 50, 40, bottomRight);
        expected.Box(11, 40, 50, 40, bottomRight);
        if (raised) {
            RaisedFrame(*machine.game, 10, 20, 50, 40);
        } else {
            SunkenFrame(*machine.game, 10, 20, 50, 40);
        }
        expected.ExpectOn(machine.screen);
    }
}

TEST(Frames, FillPanelIncludesItsEdges) {
    TestMachine machine;
    Picture expected(machine.screen);
    // A fill that left out its far edges would miss column 290 and row 160.
    expected.Box(130, 40, 290, 160, 7);
    FillPanel(*machine.game, 130, 40, 290, 160, 7);
    expected.ExpectOn(machine.screen);
}

// The results screen's OK button, with one pixel in each glyph of its label: O at line 0,
// column 0 and K at line 2, column 3.
TEST(AddButton, DrawsTheOkButtonOfTheResultsScreen) {
    TestMachine machine;
    Game& game = *machine.game;
    game.glyphs['O'][1] = 0x08;
    game.glyphs['K'][2] = 0x10;
    Picture expected(machine.screen);
    // The face is painted first and the frame over it, as the two share row 121 and column 235.
    // The right edge comes from x + margin + 5 pixels a character: 205 + 20 + 2 * 5 = 235.
    expected.Box(206, 121, 235, 129, 7);
    expected.Box(205, 121, 234, 121, 15);
    expected.Box(205, 121, 205, 130, 15);
    expected.Box(235, 121, 235, 130, 8);
    expected.Box(206, 130, 235, 130, 8);
    // The label starts at 205 + 20 / 2 = 215 and three rows below the y passed in. K begins 5
    // pixels after O, so its column 3 falls on 215 + 5 + 3 = 223. Each lit pixel has its shadow in
    // colour 0 one pixel right and down.
    expected.Set(215, 123, 15);
    expected.Set(216, 124, 0);
    expected.Set(223, 125, 15);
    expected.Set(224, 126, 0);

    AddButton(game, "OK", 205, 120, 20, 15, ButtonLook::Raised, TextStyle::Shadow, 1);

    expected.ExpectOn(machine.screen);
    // The stored rectangle is the outer edge of the frame, not the face, and begins one row below
    // the y passed in.
    EXPECT_EQ(Stored(game, 1), (Rect{205, 121, 235, 130}));
    EXPECT_EQ(game.ButtonCount, 1);
    EXPECT_EQ(game.buttons.plain[1], 0);
}

// A tab of the main menu: 7 characters and margin 16 at x 39 reach x 90, 52 columns. The sunken
// look swaps the frame's colours.
TEST(AddButton, LooksShareFaceAndRectangle) {
    struct Case {
        ButtonLook look;
        int topLeft;
        int bottomRight;
    };
    for (const Case c : {Case{ButtonLook::Raised, 15, 8}, Case{ButtonLook::Sunken, 8, 15}}) {
        SCOPED_TRACE(static_cast<int>(c.look));
        TestMachine machine;
        Picture expected(machine.screen);
        // No font is loaded here, so the label leaves no pixels and the picture holds only face
        // and frame.
        expected.Box(40, 46, 89, 53, 7);
        expected.Box(39, 45, 89, 45, c.topLeft);
        expected.Box(39, 45, 39, 54, c.topLeft);
        expected.Box(90, 45, 90, 54, c.bottomRight);
        expected.Box(40, 54, 90, 54, c.bottomRight);

        AddButton(*machine.game, "PLAYERS", 39, 44, 16, 15, c.look, TextStyle::Shadow, 1);

        expected.ExpectOn(machine.screen);
        EXPECT_EQ(Stored(*machine.game, 1), (Rect{39, 45, 90, 54}));
    }
}

// The label starts at x + margin / 2, the half pixel of an odd margin going to the even x.
TEST(AddButton, PlacesTheLabel) {
    struct Case {
        int x;
        int margin;
        int labelX;
    };
    // Worked through: 39 + 15.5 = 54.5 goes to 54 and 40 + 15.5 = 55.5 goes to 56, while the even
    // margins give 39 + 8 = 47 and 205 + 10 = 215. Rounding halves up would fail the first case,
    // cutting them off the second.
    for (const Case c : {Case{39, 31, 54}, Case{40, 31, 56}, Case{39, 16, 47}, Case{205, 20, 215}}) {
        SCOPED_TRACE(::testing::Message() << "x " << c.x << " margin " << c.margin);
        TestMachine machine;
        machine.game->glyphs['Q'][1] = 0x08;  // line 0, column 0
        AddButton(*machine.game, "Q", c.x, 100, c.margin, 14, ButtonLook::Raised, TextStyle::Plain, 1);
        EXPECT_EQ(machine.screen.Pixel(c.labelX, 103), 14);
        // Face colour on both sides shows that the single lit pixel sits in exactly this column.
        EXPECT_EQ(machine.screen.Pixel(c.labelX - 1, 103), 7);
        EXPECT_EQ(machine.screen.Pixel(c.labelX + 1, 103), 7);
    }
}

TEST(ButtonTable, CountIsTheHighestIdStored) {
    TestMachine machine;
    Game& game = *machine.game;
    // The higher id is stored first, so a count that followed the latest id (3) or the number of
    // entries (2) would fail.
    AddButton(game, "A", 10, 10, 4, 15, ButtonLook::Raised, TextStyle::Shadow, 9);
    AddButton(game, "B", 10, 30, 4, 15, ButtonLook::Raised, TextStyle::Shadow, 3);
    EXPECT_EQ(game.ButtonCount, 9);
    RegisterHitArea(game, 1, 2, 3, 4, 12);
    RegisterHitArea(game, 5, 6, 7, 8, 5);
    EXPECT_EQ(game.ButtonCount, 12);
    EXPECT_EQ(Stored(game, 5), (Rect{5, 6, 7, 8}));
}

// Only RegisterHitArea marks an entry plain; a button stored over it later keeps the mark.
TEST(ButtonTable, PlainMarksOnlyHitAreas) {
    TestMachine machine;
    Game& game = *machine.game;
    RegisterHitArea(game, 1, 2, 3, 4, 12);
    AddButton(game, "A", 10, 10, 4, 15, ButtonLook::Raised, TextStyle::Shadow, 3);
    EXPECT_EQ(game.buttons.plain[12], 1);
    EXPECT_EQ(game.buttons.plain[3], 0);
    AddButton(game, "A", 10, 10, 4, 15, ButtonLook::Raised, TextStyle::Shadow, 12);
    EXPECT_EQ(game.buttons.plain[12], 1);
}

TEST(ButtonTable, ClearButtonsClearsUpToTheCount) {
    struct Case {
        int count;
        int lastCleared;
    };
    // Count 7 leaves ids 8 and 9 as they were, 0 clears none of the nine, and 500 clears them all.
    for (const Case c : {Case{7, 7}, Case{0, 0}, Case{500, 9}}) {
        SCOPED_TRACE(c.count);
        TestMachine machine;
        Game& game = *machine.game;
        // Each id gets a rectangle of its own, such as (8, 9, 18, 19) for id 8, so an entry that
        // was moved or mixed up shows.
        for (int id = 1; id <= 9; ++id) RegisterHitArea(game, id, id + 1, id + 10, id + 11, id);
        // Storing the areas brought the count to 9; it is overwritten to show that clearing goes
        // by the count and not by what is stored.
        game.ButtonCount = static_cast<std::int16_t>(c.count);
        ClearButtons(game);
        EXPECT_EQ(game.ButtonCount, 0);
        for (int id = 1; id <= 9; ++id) {
            const Rect expected = id <= c.lastCleared ? Rect{0, 0, 0, 0} : Rect{id, id + 1, id + 10, id + 11};
            EXPECT_EQ(Stored(game, id), expected) << "id " << id;
            // Clearing resets the rectangles but not the plain marks, so an id once used for a hit
            // area is still marked when a button takes it later.
            EXPECT_EQ(game.buttons.plain[static_cast<std::size_t>(id)], 1) << "id " << id;
        }
    }
}

}  // namespace
}  // namespace quadrake
