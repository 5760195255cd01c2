#include "output/wav_writer.h"

namespace quadrake {

namespace {

constexpr std::uint32_t kBytesPerSample = 2;

// WAV's numbers are little-endian whatever the machine.
void PutLittle(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string WavHeader(std::uint32_t dataBytes, int rate) {
    std::string bytes = "RIFF";
    PutLittle(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    PutLittle(bytes, 16, 4);  // the size of the format chunk
    PutLittle(bytes, 1, 2);   // PCM
    PutLittle(bytes, 1, 2);   // one channel
    PutLittle(bytes, static_cast<std::uint32_t>(rate), 4);
    PutLittle(bytes, static_cast<std::uint32_t>(rate) * kBytesPerSample, 4);
    PutLittle(bytes, kBytesPerSample, 2);
    PutLittle(bytes, 16, 2);  // bits per sample
    bytes += "data";
    PutLittle(bytes, dataBytes, 4);
    return bytes;
}

void AppendWavSamples(std::string& bytes, const std::int16_t* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) PutLittle(bytes, static_cast<std::uint16_t>(samples[i]), 2);
}

}  // namespace quadrake
