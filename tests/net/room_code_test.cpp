#include "net/room_code.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "net/protocol.h"

namespace quadrake {
namespace {

TEST(RoomCodeTest, CodesAreFiveLettersWithoutLookAlikesEveryLetterAsLikely) {
    std::map<char, int> letters;
    std::set<std::string> codes;
    constexpr int kCodes = 4600;  // 23,000 letters: about 1,000 of each
    for (int i = 0; i < kCodes; ++i) {
        const std::string code = NewRoomCode();
        ASSERT_TRUE(IsRoomCode(code)) << code;
        codes.insert(code);
        for (const char c : code) ++letters[c];
    }
    EXPECT_EQ(letters.size(), kRoomCodeLetters.size());
    for (const auto& [letter, count] : letters) {
        // Far outside chance for an even draw (about 7 standard deviations).
        EXPECT_GT(count, 780) << letter;
        EXPECT_LT(count, 1220) << letter;
    }
    // Among 6.4 million codes, 4,600 drawn at random share one now and then, rarely more.
    EXPECT_GE(codes.size(), static_cast<std::size_t>(kCodes - 8));
}

TEST(RoomCodeTest, TokensAre128RandomBitsInHexadecimal) {
    std::set<std::string> tokens;
    int ones = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::string token = NewSeatToken();
        ASSERT_TRUE(IsSeatToken(token)) << token;
        tokens.insert(token);
        for (const char c : token)
            ones += __builtin_popcount(static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10));
    }
    EXPECT_EQ(tokens.size(), 1000u);
    // Half of the 128,000 bits set, within 5 standard deviations.
    EXPECT_NEAR(ones, 64000, 5 * 179);
}

TEST(RoomCodeTest, SeedsAreMomentsOfADayDrawnAtRandom) {
    std::set<double> seeds;
    for (int i = 0; i < 100; ++i) {
        const double seed = NewRoomSeed();
        EXPECT_GE(seed, 0);
        EXPECT_LT(seed, 86400);
        seeds.insert(seed);
    }
    EXPECT_GE(seeds.size(), 98u);
}

}  // namespace
}  // namespace quadrake
