#pragma once
// The blasts of a landing: the sparks of a miss and the explosion of a hit.

#include "state/game.h"

namespace quadrake {

// Which blast DrawBlast shows, by the game's kind numbers.
enum class BlastKind {
    Miss = 1,  // sparks at the landing point, wiped out again
    Hit = 2,   // the explosion of nearestPlayer, after which its marker block is put back
};

void DrawBlast(Game& game, BlastKind kind);

}  // namespace quadrake
