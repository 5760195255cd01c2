#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "machine/input.h"
#include "state/game.h"

namespace quadrake {

// The game state as the headless player's "state" action writes it; extras mode's records go
// under their own key, "extras" (json/extras_dump.h), beside it.
nlohmann::json StateDump(const Game& game);

// The state dump with the mouse and the cursor as the player's hand left them, under "input".
nlohmann::json StateWithInput(const Game& game, const InputState& input);

// A dump as its file holds it: two-space indentation keeps the dumps readable and easy to
// compare line by line.
std::string StateText(const nlohmann::json& state);

}  // namespace quadrake
