#pragma once
// The game's own sine, cosine, tangent, arc tangent, logarithm and distances, for every number
// that decides the game's state. The C libraries of the desktop and of the browser round many of
// their results differently by one bit, so the same battle would go another way in each; these
// use only + - * / and square roots, which round the same everywhere, and come out correctly
// rounded as far as tests can tell (within 0.501 units in the last place). Sin, Cos and Tan keep
// that accuracy for |x| up to 2^30 radians; beyond it they stay in range, but loose.

#include <cmath>

namespace quadrake {

double Sin(double x);
double Cos(double x);
double Tan(double x);
// The angle of the point (x, y) from the positive x axis, -pi to pi, with the C library's
// answers for zeros and infinities.
double Atan2(double y, double x);
// The natural logarithm.
double Log(double x);
// The length of a vector, for the battlefield's distances (no scaling against overflow).
// Written out: a square root rounds the same everywhere, a library's hypot need not.
inline double Hypot(double x, double y) { return std::sqrt(x * x + y * y); }
inline double Hypot(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

}  // namespace quadrake
