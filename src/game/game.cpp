#include "game/game.h"

#include <cmath>

namespace quadrake {

int ToInt(float value) {
    // Out-of-range values only arise from nonsense input; they saturate instead of overflowing.
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(double{value});
    if (rounded >= 2147483647.0) return 2147483647;
    if (rounded <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(rounded);
}

}  // namespace quadrake
