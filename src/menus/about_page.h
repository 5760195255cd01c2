#pragma once
// The about page of the main menu.

#include "state/game.h"

namespace quadrake {

// Page 4: title, credit, version, release date and updates; nothing on it reacts to clicks.
// Reads glyphs; uses screen.
void AboutPage(Game& game);

}  // namespace quadrake
