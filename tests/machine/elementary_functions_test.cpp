/*
 * Checks Sin, Cos, Tan, Atan2, Log and Hypot. The accuracy suite draws random arguments and
 * measures the error of all but Hypot against the C library's long double functions, in units in
 * the last place. Tables and short loops then cover what random draws are unlikely to hit: signed
 * zeros, infinities, NaNs, the ends of the double range and angles too large for exact reduction.
 * The accuracy limits rely on a long double that is wider than a double.
 */
#include "machine/elementary_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace quadrake {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// How far a result lies from the true value, in units in the last place of the double nearest
// it; the long double reference carries 11 bits more than a double.
double UlpsOff(double got, long double reference) {
    const auto nearest = static_cast<double>(reference);
    // The gap from the nearest double to the next one away from zero; for a result near 1 it is
    // 2^-52.
    const double ulp = std::nextafter(std::fabs(nearest), kInf) - std::fabs(nearest);
    // Subtracted in long double, because in double a difference smaller than one unit would be
    // rounded away.
    return static_cast<double>(std::fabs((static_cast<long double>(got) - reference) / ulp));
}

struct AccuracyCase {
    std::string name;
    // Both functions take two arguments so that one table can hold Atan2 beside the functions of
    // one argument, whose wrappers ignore the second.
    std::function<double(double, double)> ours;
    std::function<long double(long double, long double)> reference;
    double lo;  // arguments drawn uniformly from [lo, hi), as a power of two when logScale
    double hi;
    bool logScale;
};

// GoogleTest finds this by its name and the argument's type, and prints the case's name instead of
// its raw bytes.
void PrintTo(const AccuracyCase& c, std::ostream* out) { *out << c.name; }

class ElementaryAccuracyTest : public ::testing::TestWithParam<AccuracyCase> {};

// Correctly rounded but where the reference itself cannot tell: within 0.501 units.
TEST_P(ElementaryAccuracyTest, CorrectlyRoundedAgainstLongDouble) {
    const AccuracyCase& c = GetParam();
    std::mt19937_64 random(20270102);
    std::uniform_real_distribution<double> draw(c.lo, c.hi);
    double worst = 0;
    double worstAt = 0;
    for (int i = 0; i < 20000; ++i) {
        // On the log scale the draw is an exponent, so -40 to 1 spreads x evenly over the
        // magnitudes from 2^-40 to 2. Only x is raised: in the case of unlike sides y stays within
        // -600 to 600 while x runs from 2^-600 to 2^600.
        const double x = c.logScale ? std::exp2(draw(random)) : draw(random);
        const double y = draw(random);
        const double off = UlpsOff(c.ours(x, y), c.reference(x, y));
        if (off > worst) {
            worst = off;
            worstAt = x;
        }
    }
    // Correct rounding is off by 0.5 at most. The extra 0.001 leaves room for the reference's own
    // error, as one unit of the long double is 2^-11, or about 0.0005, of a double's.
    EXPECT_LE(worst, 0.501) << c.name << " at " << worstAt;
}

const auto kSin = [](double x, double) { return Sin(x); };
const auto kSinL = [](long double x, long double) { return sinl(x); };
const auto kCos = [](double x, double) { return Cos(x); };
const auto kCosL = [](long double x, long double) { return cosl(x); };
const auto kTan = [](double x, double) { return Tan(x); };
const auto kTanL = [](long double x, long double) { return tanl(x); };
// Atan2 takes y first, like the C function, so the arguments are swapped here and in the reference
// alike.
const auto kAtan2 = [](double x, double y) { return Atan2(y, x); };
const auto kAtan2L = [](long double x, long double y) { return atan2l(y, x); };
const auto kLog = [](double x, double) { return Log(x); };
const auto kLogL = [](long double x, long double) { return logl(x); };

INSTANTIATE_TEST_SUITE_P(Functions, ElementaryAccuracyTest,
                         ::testing::Values(AccuracyCase{"sin of a few turns", kSin, kSinL, -20, 20, false},
                                           AccuracyCase{"sin near zero", kSin, kSinL, -40, 1, true},
                                           AccuracyCase{"sin far out", kSin, kSinL, -0x1p30, 0x1p30, false},
                                           AccuracyCase{"cos of a few turns", kCos, kCosL, -20, 20, false},
                                           AccuracyCase{"cos far out", kCos, kCosL, -0x1p30, 0x1p30, false},
                                           AccuracyCase{"tan of a few turns", kTan, kTanL, -20, 20, false},
                                           AccuracyCase{"tan near zero", kTan, kTanL, -40, 0, true},
                                           AccuracyCase{"atan2 all around", kAtan2, kAtan2L, -10, 10, false},
                                           AccuracyCase{"atan2 of unlike sides", kAtan2, kAtan2L, -600, 600,
                                                        true},
                                           AccuracyCase{"log near one", kLog, kLogL, 0.5, 2, false},
                                           AccuracyCase{"log of every size", kLog, kLogL, -1074, 1024, true}),
                         [](const ::testing::TestParamInfo<AccuracyCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // GoogleTest accepts only letters, digits and underscores in
                                 // these names, so "log near one" becomes "log_near_one".
                                 if (ch == ' ') ch = '_';
                             }
                             return name;
                         });

struct SpecialCase {
    const char* what;
    double got;
    double expected;  // NaN: any NaN
};

// Zeros keep their signs, infinities and NaNs give the C library's answers.
TEST(ElementaryFunctions, SpecialValues) {
    // Written in hex to fix the exact double, because the results below are compared for equality.
    // Halving or quartering it is exact too.
    const double pi = 0x1.921fb54442d18p+1;
    // Some rows go past the range of a double on the way: 1e-300 / 1e300 is far below the smallest
    // subnormal, so that angle has to come out as +0.
    const std::vector<SpecialCase> cases{
        {"Sin(+0)", Sin(0.0), 0.0},
        {"Sin(-0)", Sin(-0.0), -0.0},
        {"Sin(1e-300)", Sin(1e-300), 1e-300},
        {"Sin(inf)", Sin(kInf), kNaN},
        {"Sin(-inf)", Sin(-kInf), kNaN},
        {"Sin(NaN)", Sin(kNaN), kNaN},
        {"Cos(-0)", Cos(-0.0), 1},
        {"Cos(inf)", Cos(kInf), kNaN},
        {"Cos(NaN)", Cos(kNaN), kNaN},
        {"Tan(-0)", Tan(-0.0), -0.0},
        {"Tan(-inf)", Tan(-kInf), kNaN},
        {"Atan2(+0, +0)", Atan2(0.0, 0.0), 0.0},
        {"Atan2(-0, +0)", Atan2(-0.0, 0.0), -0.0},
        {"Atan2(+0, -0)", Atan2(0.0, -0.0), pi},
        {"Atan2(-0, -0)", Atan2(-0.0, -0.0), -pi},
        {"Atan2(-0, -3)", Atan2(-0.0, -3), -pi},
        {"Atan2(2, 0)", Atan2(2, 0.0), pi / 2},
        {"Atan2(-2, -0)", Atan2(-2, -0.0), -pi / 2},
        {"Atan2(inf, inf)", Atan2(kInf, kInf), pi / 4},
        {"Atan2(-inf, -inf)", Atan2(-kInf, -kInf), -3 * pi / 4},
        {"Atan2(1, inf)", Atan2(1, kInf), 0.0},
        {"Atan2(-1, -inf)", Atan2(-1, -kInf), -pi},
        {"Atan2(-inf, 5)", Atan2(-kInf, 5), -pi / 2},
        {"Atan2(1, 1)", Atan2(1, 1), pi / 4},
        {"Atan2(1e-300, 1e300)", Atan2(1e-300, 1e300), 0.0},
        {"Atan2(1e300, -1e-300)", Atan2(1e300, -1e-300), pi / 2},
        {"Atan2(NaN, 1)", Atan2(kNaN, 1), kNaN},
        {"Atan2(1, NaN)", Atan2(1, kNaN), kNaN},
        {"Log(1)", Log(1), 0.0},
        {"Log(+0)", Log(0.0), -kInf},
        {"Log(-0)", Log(-0.0), -kInf},
        {"Log(-1)", Log(-1), kNaN},
        {"Log(-inf)", Log(-kInf), kNaN},
        {"Log(inf)", Log(kInf), kInf},
        {"Log(NaN)", Log(kNaN), kNaN},
        {"Hypot(3, 4)", Hypot(3, 4), 5},
        {"Hypot(-2, 3, -6)", Hypot(-2, 3, -6), 7},
    };
    for (const SpecialCase& c : cases) {
        // NaN is unequal even to itself, so EXPECT_EQ could never pass for it.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(c.got)) << c.what << " gave " << c.got;
        } else {
            EXPECT_EQ(c.got, c.expected) << c.what;
            // Needed besides the equality check, as 0.0 == -0.0 holds and a lost sign would go
            // unnoticed.
            EXPECT_EQ(std::signbit(c.got), std::signbit(c.expected)) << c.what;
        }
    }
}

// The smallest numbers, subnormal ones included, against the reference.
TEST(ElementaryFunctions, LogOfTheSmallestNumbers) {
    // The list ends with the largest finite double, so the logarithm is checked at both ends of
    // the range.
    for (const double x :
         {std::numeric_limits<double>::denorm_min(), 3 * std::numeric_limits<double>::denorm_min(),
          std::numeric_limits<double>::min(), std::numeric_limits<double>::max()}) {
        EXPECT_LE(UlpsOff(Log(x), logl(x)), 0.501) << x;
    }
}

// Past the exact reduction the results are loose, but still sines and cosines.
TEST(ElementaryFunctions, HugeAnglesStayInRange) {
    // Starts at 2^31, beyond the 2^30 that bounds the accuracy cases above.
    for (const double x : {0x1p31, -1e15, 1e300, -std::numeric_limits<double>::max()}) {
        EXPECT_LE(std::fabs(Sin(x)), 1) << x;
        EXPECT_LE(std::fabs(Cos(x)), 1) << x;
        // The squares add up to 1 only if Sin and Cos reduce the huge angle to the same small one,
        // even where that one is imprecise.
        EXPECT_NEAR(Sin(x) * Sin(x) + Cos(x) * Cos(x), 1, 1e-15) << x;
    }
}

}  // namespace
}  // namespace quadrake
