#pragma once

#include "state/game.h"

namespace quadrake {

// Start-up, the font, then one game after another; ends only through EndProgram.
[[noreturn]] void RunProgram(Game& game);
void NewGame(Game& game);

}  // namespace quadrake
