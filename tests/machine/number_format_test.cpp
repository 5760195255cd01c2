/*
 * Checks the text made from float and integer values. The first character is a minus sign or a
 * blank in its place, and a fraction below one has no zero before the point. Floats get at most
 * seven significant digits and turn to exponent form when those cannot show them plainly.
 */
#include "machine/number_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace quadrake {
namespace {

struct RealCase {
    float value;
    const char* text;
};

TEST(FormatNumber, Reals) {
    // The cases sit on both sides of the switch: 9999999 is plain and 1e7 is not; .0001 is plain
    // and .00002 is not. Negative zero prints without its sign.
    const RealCase cases[] = {
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {-3.0f, "-3"},
        {15.0f, " 15"},
        {2.50f, " 2.5"},
        {12.5f, " 12.5"},
        {0.5f, " .5"},
        {0.1f, " .1"},
        {-0.25f, "-.25"},
        {8.1f + 0.1f, " 8.200001"},  // the float sum is 8.20000076
        {359.4375f, " 359.4375"},
        {0.1875f, " .1875"},
        {-0.1875f, "-.1875"},
        {3.14159265f, " 3.141593"},  // seven significant digits, rounded
        {1234567.0f, " 1234567"},
        {9999999.0f, " 9999999"},
        {0.0001f, " .0001"},
        {1e7f, " 1E+07"},
        {12345678.0f, " 1.234568E+07"},
        {-2.5e9f, "-2.5E+09"},
        {0.00002f, " 2E-05"},
        {1e-30f, " 1E-30"},
        {std::numeric_limits<float>::infinity(), " Inf"},
        {-std::numeric_limits<float>::infinity(), "-Inf"},
        {std::numeric_limits<float>::quiet_NaN(), " NaN"},
    };
    for (const RealCase& c : cases) {
        EXPECT_EQ(FormatNumber(c.value), c.text) << c.text;
    }
}

TEST(FormatNumber, Integers) {
    // The LL suffix selects the integer form, which keeps all digits.
    EXPECT_EQ(FormatNumber(0LL), " 0");
    EXPECT_EQ(FormatNumber(-3LL), "-3");
    EXPECT_EQ(FormatNumber(15LL), " 15");
    EXPECT_EQ(FormatNumber(123456789012LL), " 123456789012");
    EXPECT_EQ(FormatNumber(LLONG_MAX), " 9223372036854775807");
    // The smallest value has no positive counterpart in long long, so simply negating it would
    // overflow.
    EXPECT_EQ(FormatNumber(LLONG_MIN), "-9223372036854775808");
}

}  // namespace
}  // namespace quadrake
