/*
 * Prints the aiming read-outs and reads rows 1 to 4 back as text, one character a cell. The
 * expected rows are 26 characters long: 25 columns the read-outs may use, then a '?' showing that
 * nothing was printed beyond them. SetUp paints the screen afresh for each test, but within a test
 * the calls build on one another, as later text lands on what earlier calls left.
 */
#include "aiming/hud.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/number_format.h"
#include "support/cell_text.h"
#include "support/test_machine.h"

namespace quadrake::testing {
namespace {

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The read-outs on a battle screen whose cells show '?' until something is printed in them.
class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        m.screen.SetScreenMode(kBattleMode);
        m.screen.FillBox(0, 0, 639, 479, 8);
    }

    std::string Row(int row) const { return cells.Row(m.screen, row, 1, 26); }

    TestMachine m;
    // Bound to the machine's game, so m has to be declared first.
    Game& game = *m.game;
    CellText cells;
};

TEST_F(HudTest, TheStartOfATurnShowsThePlayerBlankAngleFieldsAndThePowerTo25Columns) {
    ShowAimHud(game, 2, 15);
    EXPECT_EQ(Row(1), "Player    2   " + std::string(12, '?'));
    EXPECT_EQ(Row(2), "Elevation" + Blanks(16) + "?");
    EXPECT_EQ(Row(3), "Rotation " + Blanks(16) + "?");
    EXPECT_EQ(Row(4), "Power     15 " + Blanks(12) + "?");
}

TEST_F(HudTest, TheFullPowerRowCoversExactly25ColumnsForEveryPower) {
    for (int tenths = 0; tenths <= 500; ++tenths) {
        const float power = static_cast<float>(tenths) / 10;
        ShowAimHud(game, 1, power);
        const std::string value = FormatNumber(power);
        // Nine label cells, the value and 16 less its length in blanks make 25 columns, however
        // long the number is.
        EXPECT_EQ(Row(4), "Power    " + value + Blanks(16 - static_cast<int>(value.size())) + "?") << power;
    }
    ShowAimHud(game, 1, 0);
    EXPECT_EQ(Row(4), "Power     0 " + Blanks(13) + "?");
    ShowAimHud(game, 1, 49.9f);
    EXPECT_EQ(Row(4), "Power     49.9 " + Blanks(10) + "?");
}

TEST_F(HudTest, ShortFormsOverwriteOnlyWhatTheyPrint) {
    ShowAimHud(game, 1, 15);
    ShowAimAngles(game, 89.8125f, 359.4375f);
    EXPECT_EQ(Row(2), "Elevation 89.8125 " + Blanks(7) + "?");
    EXPECT_EQ(Row(3), "Rotation  359.4375 " + Blanks(6) + "?");
    // The five blanks cover the old elevation; the last digit of the longer rotation stays.
    ShowAimAngles(game, 0, 0);
    EXPECT_EQ(Row(2), "Elevation 0 " + Blanks(13) + "?");
    // The 0 stands in column 11 and blanks follow up to column 17; the last 5 of 359.4375 was in
    // column 18.
    EXPECT_EQ(Row(3), "Rotation  0 " + Blanks(5) + "5" + Blanks(7) + "?");
    ShowAimAngles(game, 0.1875f, 45);
    EXPECT_EQ(Row(2), "Elevation .1875 " + Blanks(9) + "?");
    EXPECT_EQ(Row(3), "Rotation  45 " + Blanks(12) + "?");
    ShowPower(game, 8.200001f);
    EXPECT_EQ(Row(4), "Power     8.200001 " + Blanks(6) + "?");
}

}  // namespace
}  // namespace quadrake::testing
