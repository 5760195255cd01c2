#pragma once

#include "state/game.h"

namespace quadrake {

// Draws the scene and runs the turns until one player is left.
void PlayRound(Game& game);

}  // namespace quadrake
