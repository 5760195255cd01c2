#pragma once

#include "state/game.h"

namespace quadrake {

inline constexpr float EscapeResult = 0;
inline constexpr float TKeyResult = 999;

int HitTestButtons(const Game& game, int y, int x);
// mode 2 for the main menu, 0 for the results screen.
float RunDialog(Game& game, int mode);

}  // namespace quadrake
