#include "machine/random.h"

#include <cstring>

namespace quadrake {

namespace {

constexpr std::uint32_t kStateMask = 0xFFFFFF;  // the state is 24 bits wide
constexpr std::uint32_t kMultiplier = 214013;
constexpr std::uint32_t kIncrement = 2531011;
constexpr float kStateRange = 16777216.0f;  // 2^24

}  // namespace

void Random::SeedRandom(double seed) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    const auto top = static_cast<std::uint32_t>(bits >> 48) & 0xFFFF;
    const auto next = static_cast<std::uint32_t>(bits >> 32) & 0xFFFF;
    state_ = ((top ^ next) << 8) | (state_ & 0xFF);
}

float Random::RandomUnit() {
    // Unsigned arithmetic wraps modulo 2^32, a multiple of 2^24, so the mask gives the exact
    // remainder. Every 24-bit state is exact in a float, and so is the quotient.
    state_ = (state_ * kMultiplier + kIncrement) & kStateMask;
    return static_cast<float>(state_) / kStateRange;
}

}  // namespace quadrake
