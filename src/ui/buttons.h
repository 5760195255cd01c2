#pragma once

#include <string_view>

#include "state/game.h"

namespace quadrake {

// look 0 raised, 1 sunken.
void AddButton(Game& game, std::string_view label, int x, int y, int margin, int textColour, int look,
               int textStyle, int id);
void RegisterHitArea(Game& game, int x1, int y1, int x2, int y2, int id);
void ClearButtons(Game& game);

}  // namespace quadrake
