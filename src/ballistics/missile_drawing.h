#pragma once
// The blasts of a landing: the sparks of a miss and the explosion of a hit.

#include "state/game.h"

namespace quadrake {

// kind 1: the sparks of a miss at the landing point; kind 2: the explosion of a hit on
// nearestPlayer, after which that player's marker block is put back.
void DrawBlast(Game& game, int kind);

}  // namespace quadrake
