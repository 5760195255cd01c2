#pragma once
// The states the game's random generator goes through, worked out by the machine's own generator,
// so that the tests hold no second copy of its formula.

#include <bit>
#include <cstdint>

#include "machine/random.h"

namespace quadrake::testing {

// The generator's state after `draws` more numbers from `state`.
inline std::uint32_t RandomStateAfter(std::uint32_t state, int draws) {
    // A fresh generator is brought to `state` by its own two operations: drawing until its low
    // byte is that of `state` (the low byte runs through all 256 values, one draw after another),
    // then seeding with a number whose two top 16-bit words fold to bits 8 to 23 of `state`
    // (seeding keeps the low byte). The top word 0x4000 makes the seed a number from 2 to 4.
    Random random;
    while ((random.State() & 0xFF) != (state & 0xFF)) random.RandomUnit();
    const std::uint64_t top = 0x4000;
    const std::uint64_t next = top ^ ((state >> 8) & 0xFFFF);
    random.SeedRandom(std::bit_cast<double>(top << 48 | next << 32));
    for (int i = 0; i < draws; ++i) random.RandomUnit();
    return random.State();
}

}  // namespace quadrake::testing
