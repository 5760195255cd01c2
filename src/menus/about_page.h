#pragma once
// The about page of the main menu.

#include "menus/menu_variant.h"
#include "state/game.h"

namespace quadrake {

// Page 4: title, credit, version, release date and updates, and the variant's lines under them;
// nothing on it reacts to clicks. Reads glyphs; uses screen.
void AboutPage(Game& game, MenuVariant& variant);

}  // namespace quadrake
