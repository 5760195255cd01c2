#include "websocket/token_digest.h"

#include <gtest/gtest.h>

namespace quadrake {
namespace {

// The digests of FIPS 180-2's examples: what the disk holds is SHA-256 itself.
TEST(TokenDigestTest, IsSha256InLowerCaseHexadecimal) {
    EXPECT_EQ(TokenSha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(TokenSha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace quadrake
