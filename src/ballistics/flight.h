#pragma once

#include "game/game.h"

namespace quadrake {

void FlyMissile(Game& game);
float NearestLivingPlayer(Game& game);
void ShowImpactReadout(Game& game);

}  // namespace quadrake
