#pragma once
// The standard VGA default palettes, as 6-bit DAC values.

#include <array>
#include <cstdint>
#include <span>

namespace quadrake {

struct VgaColour {
    std::uint8_t r, g, b;  // 0..63 each
};

// The 16 colours of the 640x480 mode.
std::span<const VgaColour> Vga16Palette();
// The 256 colours of the 320x200 mode; its first 16 equal Vga16Palette().
std::span<const VgaColour> Vga256Palette();

// A 6-bit DAC value as an 8-bit intensity: round(v x 255 / 63).
constexpr std::uint8_t DacTo8Bit(std::uint8_t v) { return static_cast<std::uint8_t>((v * 255 + 31) / 63); }

}  // namespace quadrake
