#pragma once

#include "state/game.h"

namespace quadrake {

// Page 4: title, credit, version, release date and updates; nothing on it reacts to clicks.
void AboutPage(Game& game);

}  // namespace quadrake
