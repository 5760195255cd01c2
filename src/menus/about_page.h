#pragma once
// The about page of the main menu.

#include "state/game.h"

namespace quadrake {

// Page 4: title, credit, version, release date and updates, and in extras mode the controls;
// nothing on it reacts to clicks. Reads glyphs, extras.on; uses screen.
void AboutPage(Game& game);

}  // namespace quadrake
