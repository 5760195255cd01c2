#pragma once
// The geology page of the main menu: the missile trace and the erosion of the landscape.

#include "menus/page_conventions.h"
#include "state/game.h"

namespace quadrake {

// Page 3: the missile trace and the erosion; the grid, hill height and landscape are shown.
// Reads settings.trace, .erosionFactor, .hillHeight, .landscape, glyphs; writes buttons,
// ButtonCount (ids 7 to 10). Uses screen.
void GeologyPage(Game& game);
// Ids 7 and 8 switch the trace on and off (a change asks for a redraw), 9 and 10 step the
// erosion up and down within 0% to 20%, rewritten in place.
// Reads glyphs; writes settings.trace, .erosionFactor. Uses screen.
PageOutcome GeologyPageClick(Game& game, int id);

}  // namespace quadrake
