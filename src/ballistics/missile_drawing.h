#pragma once
// What moves in the 3D view: the missile head, the dots of markers and domes, and the blasts.

#include "game/game.h"

namespace quadrake {

// style 1: one pixel at the projected point. style 2: the missile head, with its pause.
void DrawWorldDot(Game& game, float x, float y, float z, float colour, int style);
// kind 1: the sparks of a miss at the landing point; kind 2: the explosion of a hit on
// nearestPlayer, after which that player's marker block is put back.
void DrawBlast(Game& game, int kind);

}  // namespace quadrake
