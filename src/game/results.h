#pragma once

#include "game/game.h"

namespace quadrake {

void ShowResults(Game& game);

}  // namespace quadrake
