#pragma once
// The game's sound as a WAV file: 16-bit PCM, one channel.

#include <cstdint>
#include <string>
#include <vector>

namespace quadrake {

// The bytes of a WAV file holding samples at rate samples per second.
std::string WavBytes(const std::vector<std::int16_t>& samples, int rate);

}  // namespace quadrake
