#pragma once
// Buttons, and the ButtonTable of the rectangles that the dialog loop tests the mouse against.

#include <string_view>

#include "state/game.h"
#include "ui/font.h"

namespace quadrake {

// How AddButton frames a button, by the game's look numbers.
enum class ButtonLook {
    Raised = 0,
    Sunken = 1,  // pressed in: the tab of the page shown
};

// A button 5 pixels per character of its label plus margin wide, the label margin / 2 in,
// stored under id. Reads glyphs; writes buttons (the rectangle of id), ButtonCount (raised to
// id). Uses screen.
void AddButton(Game& game, std::string_view label, int x, int y, int margin, int textColour, ButtonLook look,
               TextStyle textStyle, int id);
// A clickable rectangle stored without drawing, marked plain so that it shows no pressed look.
// Writes buttons (the rectangle and the plain mark of id), ButtonCount (raised to id).
void RegisterHitArea(Game& game, int x1, int y1, int x2, int y2, int id);
// Clears the rectangles of ids 1 to ButtonCount, their plain marks left as they are, and every
// step arrow and tab mark. Writes buttons, ButtonCount (to 0).
void ClearButtons(Game& game);

}  // namespace quadrake
