#pragma once
// A blast's change to the battlefield's height map: a crater lowers it, a mound raises it.

#include "state/game.h"
#include "state/weapons.h"

namespace quadrake {

// The lowest ground there is: the game's landscape is never below it.
inline constexpr float kBareGround = 0;

// Reshapes the height map around a blast at (x, y) by the mark's shape. Only nodes of the grid
// change, and none goes below bare ground or above ceiling (the highest the landscape may be: the
// battlefield's hill height); a node already past that limit keeps its height.
void MarkGround(HeightMap& heights, const GroundMark& mark, float x, float y, float ceiling);

}  // namespace quadrake
