#pragma once

#include <nlohmann/json.hpp>

#include "state/game.h"

namespace quadrake {

// The game state as the headless player's "state" action writes it.
nlohmann::json StateDump(const Game& game);

}  // namespace quadrake
