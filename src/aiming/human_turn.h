#pragma once

#include "state/game.h"

namespace quadrake {

void HumanTurn(Game& game);

}  // namespace quadrake
