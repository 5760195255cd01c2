#include "output/wav_writer.h"

namespace quadrake {

namespace {

// WAV's numbers are little-endian whatever the machine.
void PutLittle(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string WavBytes(const std::vector<std::int16_t>& samples, int rate) {
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    std::string bytes;
    bytes.reserve(44 + dataSize);
    bytes += "RIFF";
    PutLittle(bytes, 36 + dataSize, 4);
    bytes += "WAVEfmt ";
    PutLittle(bytes, 16, 4);  // the size of the format chunk
    PutLittle(bytes, 1, 2);   // PCM
    PutLittle(bytes, 1, 2);   // one channel
    PutLittle(bytes, static_cast<std::uint32_t>(rate), 4);
    PutLittle(bytes, static_cast<std::uint32_t>(rate) * kBytesPerSample, 4);
    PutLittle(bytes, kBytesPerSample, 2);
    PutLittle(bytes, 16, 2);  // bits per sample
    bytes += "data";
    PutLittle(bytes, dataSize, 4);
    for (const std::int16_t sample : samples) PutLittle(bytes, static_cast<std::uint16_t>(sample), 2);
    return bytes;
}

}  // namespace quadrake
