/*
 * Traces a roller downhill node by node, going to the lowest of the eight neighbours until none is
 * lower.
 */
#include "ballistics/roller.h"

#include <array>

namespace quadrake {

namespace {

bool OnTheGrid(int x, int y) { return x >= gridXLo && x <= gridXHi && y >= gridYLo && y <= gridYHi; }

}  // namespace

// The start must round to a grid node, since its height is read unchecked. It is part of the path,
// which is therefore never empty.
std::vector<GridNode> RollerPath(const HeightMap& heights, float x, float y) {
    constexpr std::array<GridNode, 8> kNeighbours{{
        {-1, 0},
        {1, 0},
        {0, -1},
        {0, 1},
        {-1, -1},
        {-1, 1},
        {1, -1},
        {1, 1},
    }};
    std::vector<GridNode> path{{ToInt(x), ToInt(y)}};
    for (;;) {
        const GridNode here = path.back();
        GridNode next = here;
        for (const GridNode& step : kNeighbours) {
            const GridNode n{here.x + step.x, here.y + step.y};
            // Strictly lower means heights fall at each move, so no node repeats and the loop
            // ends; among equal lowest neighbours the earlier in the table wins.
            if (OnTheGrid(n.x, n.y) && heights(n.x, n.y) < heights(next.x, next.y)) next = n;
        }
        if (next == here) return path;
        path.push_back(next);
    }
}

}  // namespace quadrake
