#pragma once

#include "state/game.h"

namespace quadrake {

// The menu before every game: six tabs on the left and the page they choose on the right.
// Returns when " START " is chosen; "QUIT" and Esc end the program.
void MainMenu(Game& game);

}  // namespace quadrake
