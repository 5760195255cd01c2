#pragma once
// The roller's way over the ground: from the node where it lands, downhill along the grid until
// it comes to a hollow, where it bursts.

#include <vector>

#include "state/game.h"

namespace quadrake {

struct GridNode {
    int x = 0;
    int y = 0;
    bool operator==(const GridNode&) const = default;
};

// The nodes the roller passes, the nearest node to its landing (x, y) on the grid first and the hollow last:
// at each node it moves on to the lowest of its eight neighbours on the grid, if that one lies lower than the
// node itself, and stops where none does. Of equally low neighbours it takes the first in the order x - 1
// before x + 1, then y - 1 before y + 1, the row before the diagonals. Every step goes down, so the way is
// finite.
std::vector<GridNode> RollerPath(const HeightMap& heights, float x, float y);

}  // namespace quadrake
