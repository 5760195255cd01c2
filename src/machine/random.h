#pragma once
// The game's random generator: a 24-bit linear congruential generator, so that the same seed
// gives the same battlefield on every machine.

#include <cstdint>

namespace quadrake {

class Random {
public:
    // Bits 8 to 23 of the state become the exclusive-or of the two most significant 16-bit words
    // of the seed's IEEE 754 double representation; bits 0 to 7 stay.
    void SeedRandom(double seed);
    // The next number in [0, 1).
    float RandomUnit();
    std::uint32_t State() const { return state_; }

private:
    std::uint32_t state_ = 327680;
};

}  // namespace quadrake
