/*
 * Draws the text, headings and step arrows that the menu pages share; their text goes through
 * DrawPageText without a shadow, so UpdateValueInPlace can wipe a value by drawing the same glyphs
 * in the panel colour.
 */
#include "menus/page_conventions.h"

#include "machine/number_format.h"
#include "ui/buttons.h"
#include "ui/font.h"

namespace quadrake {

void DrawPageText(Game& game, std::string_view text, int x, int y, int colour) {
    DrawFontText(game, text, x, y, colour, TextStyle::Plain);
}

void DrawPageHeading(Game& game, std::string_view title) {
    DrawPageText(game, title, 193, 45, kTitleColour);
    DrawPageText(game, "EDITABLE", kLabelX, 55, kSectionColour);
}

void StepArrow(Game& game, int x, int top, ArrowDirection direction, int id) {
    for (int y = top; y <= top + 4; ++y) game.screen.PlotPoint(x, y, kArrowColour);
    // The barbs sit one row behind the tip: for top 95, row 96 when pointing up and row 98 when
    // pointing down.
    const int barbs = direction == ArrowDirection::Up ? top + 1 : top + 3;
    game.screen.PlotPoint(x - 1, barbs, kArrowColour);
    game.screen.PlotPoint(x + 1, barbs, kArrowColour);
    RegisterHitArea(game, x - 3, top - 1, x + 3, top + 5, id);
    if (id >= 1 && id <= kMaxButtonId) game.buttons.stepArrow.set(static_cast<std::size_t>(id));
}

std::string NumberText(float value) {
    std::string text = FormatNumber(value);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

void UpdateValueInPlace(Game& game, ReadoutOf readout, const std::function<void(GameSettings&)>& change) {
    // Read before the change, since wiping needs the old text at its old place.
    const Readout before = readout(game);
    DrawPageText(game, before.text, before.x, before.y, kPanelColour);
    change(game.settings);
    const Readout after = readout(game);
    DrawPageText(game, after.text, after.x, after.y, kValueColour);
}

}  // namespace quadrake
