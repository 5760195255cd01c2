#pragma once

#include "state/game.h"
#include "menus/page_conventions.h"

namespace quadrake {

// Page 3: the missile trace and the erosion; the grid, hill height and landscape are shown.
void GeologyPage(Game& game);
PageOutcome GeologyPageClick(Game& game, int id);

}  // namespace quadrake
