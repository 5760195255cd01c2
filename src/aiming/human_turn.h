#pragma once

#include "game/game.h"

namespace quadrake {

void HumanTurn(Game& game);

}  // namespace quadrake
