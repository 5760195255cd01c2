#include "aiming/hud.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "machine/number_format.h"

namespace quadrake {

namespace {

// Enough blanks after a short-form value to erase the digits of any longer earlier elevation. A
// rotation can be one character longer: after 359.4375 the short form of 0 leaves the old last
// digit in column 18 until a longer value covers it, as the game always has.
constexpr std::string_view kShortTail = "     ";
// The full form fills the row to column 25 whatever the length of the value.
constexpr int kFullField = 15;

// A label, the value and its blank, then the given blanks, ending the line.
void LabelledValue(Screen& screen, std::string_view label, float value, std::string_view tail) {
    screen.PrintText(label, false);
    screen.PrintNumber(value);
    screen.PrintText(tail, true);
}

}  // namespace

void ShowAimHud(Game& game, float player, float power) {
    Screen& screen = game.screen;
    screen.SetTextCursor(1, 1);
    LabelledValue(screen, "Player   ", player, "  ");
    // The angle fields stay blank until the aiming loop's first pass fills them.
    screen.SetTextCursor(2, 1);
    screen.PrintText("Elevation", false);
    screen.PrintText(std::string(16, ' '), true);
    screen.SetTextCursor(3, 1);
    screen.PrintText("Rotation ", false);
    screen.PrintText(std::string(16, ' '), true);
    screen.SetTextCursor(4, 1);
    const int length = static_cast<int>(FormatNumber(power).size());
    const std::string tail(static_cast<std::size_t>(std::max(0, kFullField - length)), ' ');
    LabelledValue(screen, "Power    ", power, tail);
}

void ShowAimAngles(Game& game, float elevation, float rotation) {
    Screen& screen = game.screen;
    screen.SetTextCursor(2, 1);
    LabelledValue(screen, "Elevation", elevation, kShortTail);
    screen.SetTextCursor(3, 1);
    LabelledValue(screen, "Rotation ", rotation, kShortTail);
}

void ShowPower(Game& game, float power) {
    game.screen.SetTextCursor(4, 1);
    LabelledValue(game.screen, "Power    ", power, kShortTail);
}

}  // namespace quadrake
