#pragma once

#include "state/game.h"

namespace quadrake {

void ShowAimHud(Game& game, float player, float power);
void ShowAimAngles(Game& game, float elevation, float rotation);
void ShowPower(Game& game, float power);

}  // namespace quadrake
