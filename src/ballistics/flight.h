#pragma once

#include "state/game.h"

namespace quadrake {

void FlyMissile(Game& game);
float NearestLivingPlayer(Game& game);
void ShowImpactReadout(Game& game);

}  // namespace quadrake
