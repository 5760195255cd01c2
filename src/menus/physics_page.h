#pragma once
// The physics page of the main menu: the strength of gravity.

#include "menus/page_conventions.h"
#include "state/game.h"

namespace quadrake {

// Page 2: the strength of gravity; the wind is always random.
// Reads settings.gravity, glyphs; writes buttons, ButtonCount (the arrows, ids 7 and 8).
// Uses screen.
void PhysicsPage(Game& game);
// Ids 7 and 8 step the gravity up and down by a tenth, within 0.1 to 100, rewritten in place.
// Reads glyphs; writes settings.gravity. Uses screen.
PageOutcome PhysicsPageClick(Game& game, int id);

}  // namespace quadrake
