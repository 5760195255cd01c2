#pragma once

#include <string_view>

#include "state/game.h"
#include "ui/font.h"

namespace quadrake {

// How AddButton frames a button, by the game's look numbers.
enum class ButtonLook {
    Raised = 0,
    Sunken = 1,  // pressed in: the tab of the page shown
};

void AddButton(Game& game, std::string_view label, int x, int y, int margin, int textColour, ButtonLook look,
               TextStyle textStyle, int id);
void RegisterHitArea(Game& game, int x1, int y1, int x2, int y2, int id);
void ClearButtons(Game& game);

}  // namespace quadrake
