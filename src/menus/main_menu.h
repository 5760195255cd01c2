#pragma once
// The main menu before every game: its tabs, its four pages (and a variant's) and the wait for a
// choice.

#include "menus/menu_variant.h"
#include "state/game.h"

namespace quadrake {

// The menu before every game: the tabs on the left (six, and a variant's) and the page they choose
// on the right.
// Returns when " START " is chosen; "QUIT" and Esc end the program. However the menu is left, the
// variant hears of it with the settings as it left them.
// Reads glyphs, settings.hillHeight, .landscape; writes settings.numPlayers, .selectedPlayer,
// .missileColour, .gravity, .trace, .erosionFactor (kept within 0.8 to 1), menu, buttons,
// ButtonCount. Uses screen, input, services.
void MainMenu(Game& game, MenuVariant& variant);

}  // namespace quadrake
