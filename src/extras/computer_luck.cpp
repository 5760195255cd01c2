/*
 * Draws uniform numbers from extras.random and turns two of them into a normal one by the
 * Box-Muller method.
 */
#include "extras/computer_luck.h"

#include <cmath>

#include "machine/elementary_functions.h"
#include "view3d/projection.h"

namespace quadrake {

double LuckUnit(ExtrasState& extras) {
    ++extras.randomDraws;
    return static_cast<double>(extras.random() >> 8) / 16777216.0;
}

double LuckNormal(ExtrasState& extras) {
    // Turns [0, 1) into (0, 1], since the logarithm of 0 is not finite.
    const double u1 = 1 - LuckUnit(extras);
    const double u2 = LuckUnit(extras);
    return std::sqrt(-2 * Log(u1)) * Cos(2 * kPi * u2);
}

}  // namespace quadrake
