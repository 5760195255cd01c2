/*
 * Clicks through the players page, which is the one the menu opens on, so no script here needs a
 * tab click first. The tests cover the number of players, the choice of a player and the palette
 * that colours the chosen player's missile. These hang together: slots 3 and 4 can be chosen only
 * after the count has been raised, and the palette acts on whichever player was chosen last.
 * Results are read from both the settings and the screen.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/menu_session.h"

namespace quadrake::testing {
namespace {

// Entry 0 is a filler, so that the index is the player's number; kLabel and labelColours are laid
// out the same way.
constexpr std::array<Point, 5> kSlot{{{}, {160, 77}, {220, 77}, {160, 87}, {220, 87}}};
constexpr Point kMorePlayers{215, 97};
constexpr Point kFewerPlayers{225, 97};

// The palette cell of a colour 8..15: three columns of three, colours running down the columns.
Point PaletteCell(int colour) {
    // The constants put colour 8 in column 1, row 1: (8 - 5) / 3 = 1 and 8 - 4 - 3 = 1, which
    // gives the point (267, 77). Colour 15 falls in column 3, row 2, at (277, 82). The place below
    // it belongs to no colour.
    const int column = (colour - 5) / 3;
    const int row = colour - 4 - 3 * column;
    return {5 * column + 262, 5 * row + 72};
}

struct Label {
    int x;
    int y;
};
constexpr std::array<Label, 5> kLabel{{{}, {140, 75}, {200, 75}, {140, 85}, {200, 85}}};

TEST(PlayersPageTest, PlayerCountStepsBetweenTwoAndFourAndTheSelectionFollows) {
    struct Case {
        std::string name;
        std::string clicks;
        float numPlayers;
        float selected;
        // Colour 14 marks the chosen player, 78 the others taking part and 8 those beyond the
        // count. When the count drops below the chosen player, the choice moves down to the last
        // one left: player 4 becomes 3, then 2.
        std::array<int, 5> labelColours;  // players 1 to 4
    };
    const std::string more = ClickAt(kMorePlayers);
    const std::string fewer = ClickAt(kFewerPlayers);
    const std::vector<Case> cases{
        {"start-up", "", 2, 1, {0, 14, 78, 8, 8}},
        {"one more", more, 3, 1, {0, 14, 78, 78, 8}},
        {"two more", more + more, 4, 1, {0, 14, 78, 78, 78}},
        {"three more", more + more + more, 4, 1, {0, 14, 78, 78, 78}},
        {"four, player 4 chosen", more + more + ClickAt(kSlot[4]), 4, 4, {0, 78, 78, 78, 14}},
        {"then one fewer", more + more + ClickAt(kSlot[4]) + fewer, 3, 3, {0, 78, 78, 14, 8}},
        {"then two fewer", more + more + ClickAt(kSlot[4]) + fewer + fewer, 2, 2, {0, 78, 14, 8, 8}},
        {"three, player 3 chosen, one fewer", more + ClickAt(kSlot[3]) + fewer, 2, 2, {0, 78, 14, 8, 8}},
        {"three, player 2 chosen, one fewer", more + ClickAt(kSlot[2]) + fewer, 2, 2, {0, 78, 14, 8, 8}},
        {"two, player 2 chosen, player 1 again",
         ClickAt(kSlot[2]) + ClickAt(kSlot[1]),
         2,
         1,
         {0, 14, 78, 8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuSession session(c.clicks);
        EXPECT_EQ(session.game().settings.numPlayers, c.numPlayers);
        EXPECT_EQ(session.game().settings.selectedPlayer, c.selected);
        ExpectRegionShows(session.game(), {196, 93, 211, 104},
                          {{std::to_string(static_cast<int>(c.numPlayers)), 200, 95, 34}});
        // The loop runs to MaxPlayers and not to the current count, because players who are not
        // taking part still have a label on the screen.
        for (int player = 1; player <= MaxPlayers; ++player) {
            SCOPED_TRACE("label " + std::to_string(player));
            const Label& label = kLabel[static_cast<std::size_t>(player)];
            ExpectRegionShows(session.game(), {label.x - 1, label.y - 1, label.x + 8, label.y + 9},
                              {{std::to_string(player), label.x, label.y,
                                c.labelColours[static_cast<std::size_t>(player)]}});
        }
    }
}

// A palette click recolours the chosen player's swatch and nothing else on the screen.
TEST(PlayersPageTest, PaletteColoursOnlyTheChosenPlayersSwatch) {
    struct Case {
        std::string setUp;
        int player;
        int colour;
        Region interior;
    };
    const std::string four = ClickAt(kMorePlayers) + ClickAt(kMorePlayers);
    const std::vector<Case> cases{
        {ClickAt(kSlot[1]), 1, 8, {151, 75, 189, 79}},
        {ClickAt(kSlot[2]), 2, 15, {211, 75, 249, 79}},
        {four + ClickAt(kSlot[3]), 3, 11, {151, 85, 189, 89}},
        {four + ClickAt(kSlot[4]), 4, 10, {211, 85, 249, 89}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("player " + std::to_string(c.player) + " colour " + std::to_string(c.colour));
        // Both sessions share the set-up, so the palette click alone accounts for the pixels that
        // differ.
        MenuSession before(c.setUp);
        MenuSession after(c.setUp + ClickAt(PaletteCell(c.colour)));
        // Starting from the colours before the click and replacing a single entry also checks that
        // the other players keep theirs.
        PerPlayer expected = before.game().settings.missileColour;
        expected[static_cast<std::size_t>(c.player)] = static_cast<float>(c.colour);
        EXPECT_EQ(after.game().settings.missileColour, expected);
        int recoloured = 0;
        for (const Point& p : Differences(before.screen(), after.screen())) {
            EXPECT_TRUE(p.x >= c.interior.x1 && p.x <= c.interior.x2 && p.y >= c.interior.y1 &&
                        p.y <= c.interior.y2)
                << "changed outside the swatch at (" << p.x << ", " << p.y << ")";
            ++recoloured;
        }
        // The edges are inclusive: 151 to 189 and 75 to 79 make 39 by 5, or 195 pixels. With every
        // changed pixel inside the swatch, this count shows that all of it was recoloured. It
        // holds only if the case picks a colour other than the one the player already has.
        EXPECT_EQ(recoloured, (c.interior.x2 - c.interior.x1 + 1) * (c.interior.y2 - c.interior.y1 + 1));
        EXPECT_EQ(after.screen().Pixel(c.interior.x1, c.interior.y1), c.colour);
    }
}

TEST(PlayersPageTest, EveryPaletteCellGivesItsColour) {
    for (int colour = 8; colour <= 15; ++colour) {
        // Player 1 starts in colour 15; a different colour first shows that 15 is set too.
        MenuSession session(ClickAt(PaletteCell(colour == 15 ? 8 : 15)) + ClickAt(PaletteCell(colour)));
        // No slot is clicked here, so the colour goes to player 1, who is chosen at the start.
        EXPECT_EQ(session.game().settings.missileColour[1], colour);
    }
}

}  // namespace
}  // namespace quadrake::testing
