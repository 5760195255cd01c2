#pragma once

#include "state/game.h"

namespace quadrake {

// Extras mode's part of start-up, after the classic defaults: the computer players' own random
// numbers seeded from the game's seed, and the player types asked for on the command line.
void StartExtras(Game& game, double seed);

}  // namespace quadrake
