#pragma once
// The files a script's lines ask for on the desktop: its screenshots as PNG pictures of the
// screen, its state dumps as the game's state in JSON.

#include <functional>

#include <nlohmann/json.hpp>

#include "machine/screen.h"
#include "replay/script_player.h"

namespace quadrake {

// Produces the state dump; the program supplies it, since the script player knows nothing of the game.
using StateWriter = std::function<nlohmann::json()>;

// The screenshots of the screen and the dumps of what state gives.
ScriptFiles PngAndJsonFiles(const Screen& screen, StateWriter state);

}  // namespace quadrake
