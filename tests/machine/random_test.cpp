#include "machine/random.h"

#include <gtest/gtest.h>

namespace quadrake {
namespace {

// The expected values below are worked out from s = (s x 214013 + 2531011) mod 2^24 by hand:
//   327680 x 214013 = 1070065 x 2^16; 1070065 mod 256 = 241, so the product is 241 x 2^16 =
//   15794176 (mod 2^24); + 2531011 = 18325187; - 16777216 = 1547971 (0x179EC3).
//   1547971 x 214013 + 2531011 = 331288448634 = 19746 x 2^24 + 5541498 (0x548E7A).
//   5541498 x 214013 + 2531011 = 1185955142485 = 70688 x 2^24 + 7297877 (0x6F5B55).
TEST(Random, FirstNumbersWithoutSeeding) {
    Random random;
    EXPECT_EQ(random.State(), 327680u);
    EXPECT_EQ(random.RandomUnit(), 1547971.0f / 16777216.0f);
    EXPECT_EQ(random.State(), 1547971u);
    EXPECT_EQ(random.RandomUnit(), 5541498.0f / 16777216.0f);
    EXPECT_EQ(random.RandomUnit(), 7297877.0f / 16777216.0f);
    EXPECT_EQ(random.State(), 7297877u);
}

struct SeedCase {
    const char* name;
    double seed;
    std::uint32_t state;  // state after seeding the fresh generator (low byte of 327680 is 0)
};

// Bit patterns of the seeds (sign, 11 exponent bits, 52 fraction bits):
//   0       0x0000'0000'0000'0000 -> 0x0000 ^ 0x0000 = 0x0000
//   43200   0x40E5'1800'0000'0000 (1.318359375 x 2^15) -> 0x40E5 ^ 0x1800 = 0x58E5
//   43200.5 0x40E5'1810'0000'0000 -> 0x40E5 ^ 0x1810 = 0x58F5
//   -1.5    0xBFF8'0000'0000'0000 -> 0xBFF8 ^ 0x0000 = 0xBFF8
class SeedRandomTest : public ::testing::TestWithParam<SeedCase> {};

TEST_P(SeedRandomTest, StoresTheFoldedTopWordsInBits8To23) {
    Random random;
    random.SeedRandom(GetParam().seed);
    EXPECT_EQ(random.State(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeedRandomTest,
                         ::testing::Values(SeedCase{"zero", 0.0, 0x000000},
                                           SeedCase{"noon", 43200.0, 0x58E500},
                                           SeedCase{"noonAndAHalfSecond", 43200.5, 0x58F500},
                                           SeedCase{"negative", -1.5, 0xBFF800}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Random, SeedingKeepsTheLowByte) {
    Random random;
    random.RandomUnit();  // state 0x179EC3: low byte 0xC3
    random.SeedRandom(-1.5);
    EXPECT_EQ(random.State(), 0xBFF8C3u);
    // 0xBFF8C3 = 12581059; 12581059 x 214013 + 2531011 = 2692512710778 = 160486 x 2^24 + 4423802.
    EXPECT_EQ(random.RandomUnit(), 4423802.0f / 16777216.0f);
}

TEST(Random, SeedZeroStartsFromTheIncrement) {
    Random random;
    random.SeedRandom(0.0);
    EXPECT_EQ(random.RandomUnit(), 2531011.0f / 16777216.0f);
}

TEST(Random, SameSeedSameSequence) {
    Random a;
    Random b;
    a.SeedRandom(43210.25);
    b.SeedRandom(43210.25);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.RandomUnit(), b.RandomUnit());
}

TEST(Random, StaysInTheUnitInterval) {
    Random random;
    random.SeedRandom(12345.678);
    for (int i = 0; i < 100000; ++i) {
        const float value = random.RandomUnit();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        ASSERT_LE(random.State(), 0xFFFFFFu);
    }
}

}  // namespace
}  // namespace quadrake
