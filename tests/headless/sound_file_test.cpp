// The sound track's file: written as the samples come, a whole WAV file once closed, and never
// past the sizes the format counts.

#include "headless/sound_file.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/scratch_dir.h"

namespace quadrake {
namespace {

using testing::ScratchDir;

// Binary mode keeps the bytes untranslated. A file that cannot be opened gives an empty string,
// which the size checks catch before any byte is indexed.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Goes from the highest byte at + 3 down to at, so the bytes 44 AC 00 00 (hex) give 0xAC44, 44100.
// The cast keeps a byte such as AC from being sign-extended over the others. The caller makes sure
// that four bytes are there.
std::uint32_t Little32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The cast keeps the low 16 bits, so the ramp starts at -20000, -19963 and wraps round past 32767.
// As 37 is odd, no value comes back within 65536 samples, and a lost or shifted sample shows.
std::vector<std::int16_t> Ramp(std::size_t count) {
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(i * 37 - 20000);
    return samples;
}

TEST(SoundFile, GoesIntoTheFileAsItComesAndIsAWholeWavFileOnceClosed) {
    ScratchDir dir("sound-file");
    const std::filesystem::path path = dir.Path() / "game.wav";
    const std::vector<std::int16_t> samples = Ramp(100000);
    SoundFile file(path, std::nullopt, {}, 44100);
    ASSERT_FALSE(file.Opened().Failed()) << file.Opened().reason;
    for (std::size_t at = 0; at < samples.size(); at += 1000) {
        EXPECT_FALSE(file.Append(samples.data() + at, 1000).Failed());
    }
    // Of the 200000 bytes appended, at least 134464 must be in the file before Close: no more than
    // 64 KiB may wait in memory.
    EXPECT_GE(std::filesystem::file_size(path), samples.size() * 2 - (1 << 16)) << "held back, not written";
    ASSERT_FALSE(file.Close().Failed());

    const std::string bytes = ReadFile(path);
    ASSERT_EQ(bytes.size(), 44 + samples.size() * 2);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(Little32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(Little32(bytes, 24), 44100U);
    // Bytes a second: 44100 samples of 2 bytes in one channel.
    EXPECT_EQ(Little32(bytes, 28), 88200U);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(Little32(bytes, 40), samples.size() * 2);
    for (const std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, samples.size() - 1}) {
        // The low byte comes first: sample 0, -20000 or 0xB1E0, is stored as E0 B1.
        const auto low = static_cast<unsigned char>(bytes[44 + 2 * i]);
        const auto high = static_cast<unsigned char>(bytes[45 + 2 * i]);
        EXPECT_EQ(static_cast<std::int16_t>(high << 8 | low), samples[i]) << i;
    }
}

// At the most the format counts the file stops, told once, and is still a whole file.
TEST(SoundFile, StopsAtTheMostTheFormatCountsToldOnce) {
    ScratchDir dir("sound-file-full");
    const std::filesystem::path path = dir.Path() / "long.wav";
    const std::vector<std::int16_t> samples = Ramp(300);
    SoundFile file(path, std::nullopt, {}, 44100, 1000);
    EXPECT_FALSE(file.Append(samples.data(), 300).Failed());
    // The first 600 bytes fit under the limit of 1000; of these 600 only 400 do, so the call fails
    // but the file is still filled up to the limit.
    const FileWrite full = file.Append(samples.data(), 300);
    EXPECT_EQ(
        full.reason,
        "the longest sound a WAV file holds (4 GiB) is reached: the rest of the game's sound is left out");
    EXPECT_FALSE(file.Append(samples.data(), 300).Failed()) << "told twice";
    ASSERT_FALSE(file.Close().Failed());
    const std::string bytes = ReadFile(path);
    ASSERT_EQ(bytes.size(), 1044U);
    EXPECT_EQ(Little32(bytes, 4), 1036U);
    EXPECT_EQ(Little32(bytes, 40), 1000U);
}

TEST(SoundFile, TheFormatsLimitIsWhatItsSizesCount) {
    // Together the three checks allow one value, 4294967258: whole 2-byte samples, with the 36
    // header bytes the RIFF size also counts still fitting in 32 bits, and one more sample not.
    EXPECT_EQ(kMostWavDataBytes % 2, 0U);
    EXPECT_LE(kMostWavDataBytes + 36, 0xFFFFFFFFULL);
    EXPECT_GT(kMostWavDataBytes + 38, 0xFFFFFFFFULL);
}

// A run refused after the file was made leaves nothing behind.
TEST(SoundFile, ANewFileNeverBegunIsRemoved) {
    ScratchDir dir("sound-file-unused");
    { const SoundFile file(dir.Path() / "never.wav", std::nullopt, {}, 44100); }
    // The inner block has already destroyed the SoundFile, which had neither an Append nor a
    // Close.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
}  // namespace quadrake
