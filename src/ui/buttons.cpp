#include "ui/buttons.h"

#include <algorithm>
#include <cstdint>

#include "ui/font.h"
#include "ui/panels.h"

namespace quadrake {

namespace {

constexpr int kButtonFace = 7;
constexpr int kCellWidth = 5;

// Stores a rectangle under id; ids outside the table (0 means "no rectangle") are not stored.
void StoreRectangle(Game& game, int x1, int y1, int x2, int y2, int id) {
    if (id < 1 || id > kMaxButtonId) return;
    ButtonTable& table = game.buttons;
    const auto i = static_cast<std::size_t>(id);
    table.x1[i] = static_cast<std::int16_t>(x1);
    table.y1[i] = static_cast<std::int16_t>(y1);
    table.x2[i] = static_cast<std::int16_t>(x2);
    table.y2[i] = static_cast<std::int16_t>(y2);
    if (id > game.ButtonCount) game.ButtonCount = static_cast<std::int16_t>(id);
}

}  // namespace

void AddButton(Game& game, std::string_view label, int x, int y, int margin, int textColour, ButtonLook look,
               TextStyle textStyle, int id) {
    const int right = x + kCellWidth * static_cast<int>(label.size()) + margin;
    // The face also covers the frame's top row and right column; the frame is drawn over it.
    FillPanel(game, x + 1, y + 1, right, y + 9, kButtonFace);
    if (look == ButtonLook::Sunken) {
        SunkenFrame(game, x, y + 1, right, y + 10);
    } else {
        RaisedFrame(game, x, y + 1, right, y + 10);
    }
    // With an odd margin the half pixel goes to the even x.
    const int labelX = ToInt(static_cast<float>(x) + static_cast<float>(margin) / 2);
    DrawFontText(game, label, labelX, y + 3, textColour, textStyle);
    StoreRectangle(game, x, y + 1, right, y + 10, id);
}

void RegisterHitArea(Game& game, int x1, int y1, int x2, int y2, int id) {
    if (id < 1 || id > kMaxButtonId) return;
    StoreRectangle(game, x1, y1, x2, y2, id);
    game.buttons.plain[static_cast<std::size_t>(id)] = 1;
}

void ClearButtons(Game& game) {
    // A caller may have raised ButtonCount to have more ids cleared; plain marks stay.
    const int last = std::min<int>(game.ButtonCount, kMaxButtonId);
    ButtonTable& table = game.buttons;
    for (int id = 1; id <= last; ++id) {
        const auto i = static_cast<std::size_t>(id);
        table.x1[i] = table.x2[i] = table.y1[i] = table.y2[i] = 0;
    }
    game.ButtonCount = 0;
    table.stepArrow.reset();
    table.tab.reset();
}

}  // namespace quadrake
