#include "machine/elementary_functions.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace quadrake {

namespace {

// A number held as the unevaluated sum hi + lo with |lo| at most half a unit in the last place
// of hi: about 106 bits, enough that rounding hi + lo once gives the correctly rounded double.
struct Double2 {
    double hi;
    double lo;
};

// The exact sum of two doubles.
Double2 TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// The exact sum when |a| >= |b|.
Double2 QuickTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a split into two halves of 26 bits, each product of halves exact.
Double2 Split(double a) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// The exact product of two doubles.
Double2 TwoProduct(double a, double b) {
    const double p = a * b;
    const Double2 x = Split(a);
    const Double2 y = Split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

Double2 Negated(Double2 a) { return {-a.hi, -a.lo}; }

Double2 Add(Double2 a, Double2 b) {
    Double2 s = TwoSum(a.hi, b.hi);
    const Double2 t = TwoSum(a.lo, b.lo);
    s = QuickTwoSum(s.hi, s.lo + t.hi);
    return QuickTwoSum(s.hi, s.lo + t.lo);
}

Double2 Multiply(Double2 a, Double2 b) {
    const Double2 p = TwoProduct(a.hi, b.hi);
    return QuickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

Double2 Divide(Double2 a, Double2 b) {
    const double q1 = a.hi / b.hi;
    Double2 r = Add(a, Negated(Multiply(b, {q1, 0})));
    const double q2 = r.hi / b.hi;
    r = Add(r, Negated(Multiply(b, {q2, 0})));
    const double q3 = r.hi / b.hi;
    return Add(QuickTwoSum(q1, q2), {q3, 0});
}

// pi and pi/2 to about 160 bits, the last part left out where 106 bits do.
constexpr double kPiHi = 0x1.921fb54442d18p+1;
constexpr double kPiMid = 0x1.1a62633145c07p-53;
constexpr Double2 kPi{kPiHi, kPiMid};
constexpr Double2 kHalfPi{kPiHi / 2, kPiMid / 2};
constexpr double kHalfPiLo = -0x1.f1976b7ed8fbcp-110;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// The natural logarithm of 2.
constexpr Double2 kLn2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Below these sin x and tan x round to x, and cos x to 1; atan x is x - x^3/3 to 106 bits.
constexpr double kSinIsX = 0x1p-27;
constexpr double kCosIsOne = 0x1p-27;
// Past this the reduction by multiples of pi/2 loses bits: such angles are first brought near
// zero by an exact remainder of 2 pi as a double.
constexpr double kReducedExactly = 0x1p30;

// Terms of the series, enough that the first one left out is below 2^-106 of the sum, for
// arguments up to a little past pi/4 (sine and cosine) and for logarithms' |s| <= 0.172.
constexpr int kSineTerms = 15;
constexpr int kAtanhTerms = 22;
// The outer levels of each series, worked out to 106 bits; the rest need only double precision.
constexpr std::size_t kExactLevels = 4;
// Newton steps of the arc tangent from its first guess: its error squares at each step.
constexpr int kArcSteps = 5;

struct SineCosine {
    Double2 sin;
    Double2 cos;
};

// The factors of the nested series below, worked out once: 1/(k (k + 1)) for the sine's k = 2n
// and the cosine's k = 2n - 1, and 1/(2n + 1) for the logarithm.
struct SeriesFactors {
    std::array<Double2, kSineTerms + 1> sine{};
    std::array<Double2, kSineTerms + 1> cosine{};
    std::array<Double2, kAtanhTerms + 1> atanh{};
};

const SeriesFactors& Factors() {
    static const SeriesFactors factors = [] {
        SeriesFactors f;
        for (int n = 1; n <= kSineTerms; ++n) {
            const auto k = static_cast<double>(2 * n);
            f.sine[static_cast<std::size_t>(n)] = Divide({1, 0}, {k * (k + 1), 0});
            f.cosine[static_cast<std::size_t>(n)] = Divide({1, 0}, {(k - 1) * k, 0});
        }
        for (int n = 0; n <= kAtanhTerms; ++n)
            f.atanh[static_cast<std::size_t>(n)] = Divide({1, 0}, {2.0 * n + 1, 0});
        return f;
    }();
    return factors;
}

// sin r and cos r for |r| up to a little past pi/4, by their Taylor series, nested:
// sin r = r (1 - r^2/(2 3) (1 - r^2/(4 5) (1 - ...))), cos r = 1 - r^2/(1 2) (1 - r^2/(3 4) (...)).
// The inner levels, from the fifth on, weigh less than 2^-17 of the whole and are worked out in
// double precision; their rounding stays below 2^-70 of the result.
SineCosine SeriesSinCos(Double2 r) {
    const SeriesFactors& f = Factors();
    const Double2 r2 = Multiply(r, r);
    double sInner = 1;
    double cInner = 1;
    for (std::size_t n = kSineTerms; n > kExactLevels; --n) {
        sInner = 1 - sInner * r2.hi * f.sine[n].hi;
        cInner = 1 - cInner * r2.hi * f.cosine[n].hi;
    }
    Double2 s{sInner, 0};
    Double2 c{cInner, 0};
    for (std::size_t n = kExactLevels; n >= 1; --n) {
        s = Add({1, 0}, Negated(Multiply(Multiply(s, r2), f.sine[n])));
        c = Add({1, 0}, Negated(Multiply(Multiply(c, r2), f.cosine[n])));
    }
    return {Multiply(s, r), c};
}

// x as r + q pi/2 with |r| <= pi/4 (a little more past kReducedExactly): sin and cos of r, and q mod 4.
struct Reduced {
    SineCosine of;
    int quadrant;
};

Reduced Reduce(double x) {
    if (std::fabs(x) > kReducedExactly) x = std::fmod(x, 2 * kPiHi);
    const double q = std::nearbyint(x * kTwoOverPi);
    Double2 r = Add({x, 0}, Negated(TwoProduct(q, kHalfPi.hi)));
    r = Add(r, Negated(TwoProduct(q, kHalfPi.lo)));
    r = Add(r, {-q * kHalfPiLo, 0});
    const auto quadrant = static_cast<int>(static_cast<long long>(q) & 3);
    return {SeriesSinCos(r), quadrant};
}

}  // namespace

double Sin(double x) {
    if (std::isnan(x) || std::fabs(x) < kSinIsX) return x;
    if (std::isinf(x)) return x - x;
    const Reduced r = Reduce(x);
    switch (r.quadrant) {
    case 0: return r.of.sin.hi;
    case 1: return r.of.cos.hi;
    case 2: return -r.of.sin.hi;
    default: return -r.of.cos.hi;
    }
}

double Cos(double x) {
    if (std::isnan(x)) return x;
    if (std::fabs(x) < kCosIsOne) return 1;
    if (std::isinf(x)) return x - x;
    const Reduced r = Reduce(x);
    switch (r.quadrant) {
    case 0: return r.of.cos.hi;
    case 1: return -r.of.sin.hi;
    case 2: return -r.of.cos.hi;
    default: return r.of.sin.hi;
    }
}

double Tan(double x) {
    if (std::isnan(x) || std::fabs(x) < kSinIsX) return x;
    if (std::isinf(x)) return x - x;
    const Reduced r = Reduce(x);
    if (r.quadrant % 2 == 0) return Divide(r.of.sin, r.of.cos).hi;
    return -Divide(r.of.cos, r.of.sin).hi;
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const bool left = std::signbit(x);
    if (std::isinf(x) && std::isinf(y)) return std::copysign(left ? 3 * kPi.hi / 4 : kPi.hi / 4, y);
    if (y == 0 || std::isinf(x)) return std::copysign(left ? kPi.hi : 0, y);
    if (x == 0 || std::isinf(y)) return std::copysign(kHalfPi.hi, y);

    // The angle a of the smaller side over the larger, 0 to pi/4, then turned into its octant.
    // Both sides are scaled by the same power of two first, so that no product overflows.
    const bool steep = std::fabs(y) > std::fabs(x);
    const double across = steep ? std::fabs(x) : std::fabs(y);
    const double along = steep ? std::fabs(y) : std::fabs(x);
    int exponent = 0;
    std::frexp(along, &exponent);
    const Double2 t = Divide({std::ldexp(across, -exponent), 0}, {std::ldexp(along, -exponent), 0});
    // Near zero atan t = t - t^3/3 to 106 bits.
    Double2 a = Add(t, {-t.hi * t.hi * t.hi / 3, 0});
    if (t.hi >= kSinIsX) {
        // A first guess within 0.004, then Newton's steps on t cos a - sin a = 0.
        a = {t.hi * (kPi.hi / 4 + 0.273 * (1 - t.hi)), 0};
        for (int step = 0; step < kArcSteps; ++step) {
            const SineCosine sc = SeriesSinCos(a);
            const Double2 off = Add(Multiply(t, sc.cos), Negated(sc.sin));
            a = Add(a, {off.hi / (sc.cos.hi + t.hi * sc.sin.hi), 0});
        }
    }
    if (steep) a = Add(kHalfPi, Negated(a));
    if (left) a = Add(kPi, Negated(a));
    return std::copysign(a.hi, y);
}

double Log(double x) {
    if (std::isnan(x) || x == kInfinity) return x;
    if (x == 0) return -kInfinity;
    if (x < 0) return std::numeric_limits<double>::quiet_NaN();
    // x = m 2^e with m from sqrt(1/2) to sqrt(2); log m = 2 atanh s with s = (m - 1) / (m + 1).
    int e = 0;
    double m = std::frexp(x, &e);
    if (m < 0x1.6a09e667f3bcdp-1) {
        m *= 2;
        --e;
    }
    const Double2 s = Divide({m - 1, 0}, TwoSum(m, 1));
    const Double2 s2 = Multiply(s, s);
    // atanh s / s = 1 + s^2/3 + s^4/5 + ..., nested.
    const SeriesFactors& f = Factors();
    // As for the sine, the inner levels in double precision.
    double inner = 0;
    for (std::size_t n = kAtanhTerms; n >= kExactLevels; --n) inner = f.atanh[n].hi + inner * s2.hi;
    Double2 sum{inner, 0};
    for (std::size_t n = kExactLevels; n-- > 0;) sum = Add(f.atanh[n], Multiply(sum, s2));
    const Double2 logM = Multiply({2 * s.hi, 2 * s.lo}, sum);
    return Add(Multiply(kLn2, {static_cast<double>(e), 0}), logM).hi;
}

}  // namespace quadrake
