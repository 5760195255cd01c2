/*
 * Checks the text JsonReal gives a float when dumped. A table pins the exact text of chosen
 * singles, among them zeros, numbers written with an exponent and values that are not finite. A
 * second test then draws random bit patterns and parses each text again, so that a digit missing
 * from the format shows up as a changed value.
 */
#include "json/json_real.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace quadrake {
namespace {

struct RealCase {
    float value;
    const char* text;
};

class JsonRealTest : public ::testing::TestWithParam<RealCase> {};

TEST_P(JsonRealTest, WritesNineSignificantDigitsAtMost) {
    EXPECT_EQ(JsonReal(GetParam().value).dump(), GetParam().text);
}

// Negative zero is expected as a plain 0, and NaN and both infinities as null, because JSON
// numbers cannot express them.
INSTANTIATE_TEST_SUITE_P(Values, JsonRealTest,
                         ::testing::Values(RealCase{9.8f, "9.80000019"}, RealCase{0.98f, "0.980000019"},
                                           RealCase{2.71828175f, "2.71828175"}, RealCase{0.25f, "0.25"},
                                           RealCase{-0.5f, "-0.5"}, RealCase{0.1f, "0.100000001"},
                                           RealCase{15.0f, "15"}, RealCase{-2.0f, "-2"}, RealCase{0.0f, "0"},
                                           RealCase{-0.0f, "0"}, RealCase{16777216.0f, "16777216"},
                                           RealCase{123456792.0f, "123456792"},
                                           RealCase{1e-10f, "1.00000001e-10"},
                                           RealCase{3.0e20f, "3.00000006e+20"},
                                           RealCase{std::numeric_limits<float>::quiet_NaN(), "null"},
                                           RealCase{std::numeric_limits<float>::infinity(), "null"},
                                           RealCase{-std::numeric_limits<float>::infinity(), "null"}));

TEST(JsonReal, ReadsBackAsTheSameSingle) {
    std::mt19937 generator(7);
    // Raw bit patterns reach all exponents alike, subnormals included; values drawn uniformly
    // would hardly ever be tiny.
    std::uniform_int_distribution<std::uint32_t> bits;
    int checked = 0;
    while (checked < 200000) {
        const float value = std::bit_cast<float>(bits(generator));
        if (!std::isfinite(value)) continue;
        ++checked;
        const std::string text = JsonReal(value).dump();
        // Comparing with == lets -0 pass, although its text is 0 and reads back as +0.
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    }
}

}  // namespace
}  // namespace quadrake
