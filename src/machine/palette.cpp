#include "machine/palette.h"

namespace quadrake {

namespace {

// Black, blue, green, cyan, red, magenta, brown, light grey, then the bright ones: dark grey,
// light blue, light green, light cyan, light red, light magenta, yellow, white.
constexpr VgaColour kVga16[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

constexpr std::array<std::uint8_t, 16> kGreyRamp = {0,  5,  8,  11, 14, 17, 20, 24,
                                                    28, 32, 36, 40, 45, 50, 56, 63};

// The nine hue wheels after the grey ramp: high, medium and low intensity, each at high, medium
// and low saturation. Each wheel runs through five levels, from its lowest to its highest.
constexpr std::uint8_t kWheelLevels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
};
constexpr int kWheelSize = 24;
constexpr int kFirstWheelColour = 32;

// Colour `step` (0..23) of a wheel: from blue, red rises to magenta, blue falls to red, green
// rises to yellow, red falls to green, blue rises to cyan and green falls back towards blue.
constexpr VgaColour WheelColour(const std::uint8_t (&level)[5], int step) {
    const std::uint8_t lo = level[0];
    const std::uint8_t hi = level[4];
    const std::uint8_t rising = level[step % 4];
    const std::uint8_t falling = level[4 - step % 4];
    switch (step / 4) {
    case 0: return {rising, lo, hi};
    case 1: return {hi, lo, falling};
    case 2: return {hi, rising, lo};
    case 3: return {falling, hi, lo};
    case 4: return {lo, hi, rising};
    default: return {lo, falling, hi};
    }
}

constexpr std::array<VgaColour, 256> MakeVga256() {
    std::array<VgaColour, 256> palette{};  // 248 to 255 stay black
    for (int i = 0; i < 16; ++i) {
        palette[static_cast<std::size_t>(i)] = kVga16[i];
        const std::uint8_t grey = kGreyRamp[static_cast<std::size_t>(i)];
        palette[static_cast<std::size_t>(16 + i)] = {grey, grey, grey};
    }
    for (int wheel = 0; wheel < 9; ++wheel) {
        for (int step = 0; step < kWheelSize; ++step) {
            palette[static_cast<std::size_t>(kFirstWheelColour + wheel * kWheelSize + step)] =
                WheelColour(kWheelLevels[wheel], step);
        }
    }
    return palette;
}

constexpr std::array<VgaColour, 256> kVga256 = MakeVga256();

}  // namespace

std::span<const VgaColour> Vga16Palette() { return kVga16; }

std::span<const VgaColour> Vga256Palette() { return kVga256; }

}  // namespace quadrake
