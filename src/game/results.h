#pragma once

#include "state/game.h"

namespace quadrake {

void ShowResults(Game& game);

}  // namespace quadrake
