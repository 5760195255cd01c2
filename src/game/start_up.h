#pragma once

#include "state/game.h"

namespace quadrake {

// Seeds the random generator from the clock and sets the default settings.
void StartUp(Game& game);

}  // namespace quadrake
