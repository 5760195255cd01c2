#pragma once
// The game's sound as a WAV file: 16-bit PCM, one channel, its header and its samples' bytes.

#include <cstddef>
#include <cstdint>
#include <string>

namespace quadrake {

// The most sample bytes a WAV file holds: its sizes are 32-bit, the whole file's counted from
// its eighth byte, and samples are two bytes each. About 13.5 hours at the game's rate.
inline constexpr std::uint64_t kMostWavDataBytes = (0xFFFFFFFFULL - 36) / 2 * 2;

// The 44 bytes that open a WAV file of dataBytes bytes of samples at rate samples per second.
std::string WavHeader(std::uint32_t dataBytes, int rate);

// Appends the samples' bytes as the file holds them.
void AppendWavSamples(std::string& bytes, const std::int16_t* samples, std::size_t count);

}  // namespace quadrake
