#pragma once
// The blasts of a landing: the sparks of a miss and the explosion of a hit. The missile head in
// flight is drawn by DrawWorldDot (view3d/world_dot.h).

#include "state/game.h"

namespace quadrake {

// Which blast DrawBlast shows, by the game's kind numbers.
enum class BlastKind {
    Miss = 1,  // sparks at the landing point, wiped out again
    Hit = 2,   // the explosion of nearestPlayer, after which its marker block is put back
};

// A miss reads missile.position and writes missileBlock (saved and put back within the call);
// a hit reads round.nearestPlayer, players.pos* and markerBlocks. Uses screen, services (random
// numbers and pauses).
void DrawBlast(Game& game, BlastKind kind);

}  // namespace quadrake
