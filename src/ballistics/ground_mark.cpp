/*
 * Lowers or raises the height map in a round patch, strongest at the centre and fading to nothing
 * at the rim.
 */
#include "ballistics/ground_mark.h"

#include <algorithm>
#include <cmath>

namespace quadrake {

void MarkGround(HeightMap& heights, const GroundMark& mark, float x, float y, float ceiling) {
    // Also keeps the division by radius2 below from dividing by zero.
    if (mark.radius <= 0) return;
    const float radius2 = mark.radius * mark.radius;
    // Only the nodes of the square around the blast can lie within the radius.
    const int xLo = std::max(gridXLo, static_cast<int>(std::ceil(x - mark.radius)));
    const int xHi = std::min(gridXHi, static_cast<int>(std::floor(x + mark.radius)));
    const int yLo = std::max(gridYLo, static_cast<int>(std::ceil(y - mark.radius)));
    const int yHi = std::min(gridYHi, static_cast<int>(std::floor(y + mark.radius)));
    for (int nx = xLo; nx <= xHi; ++nx) {
        for (int ny = yLo; ny <= yHi; ++ny) {
            const float dx = static_cast<float>(nx) - x;
            const float dy = static_cast<float>(ny) - y;
            const float d2 = dx * dx + dy * dy;
            if (d2 >= radius2) continue;
            // With depth 4 and radius 2, a node at distance 1 changes by 4 * (1 - 1/4) = 3.
            const float change = mark.depth * (1 - d2 / radius2);
            float& h = heights(nx, ny);
            if (change > 0 && h > kBareGround) h = std::max(kBareGround, h - change);
            // A mound has negative depth, so subtracting the change raises the node: height 9 with
            // change -3 and ceiling 10 stops at 10.
            if (change < 0 && h < ceiling) h = std::min(ceiling, h - change);
        }
    }
}

}  // namespace quadrake
