#pragma once
// The PC character sets of the cell text: 256 glyphs each, eight pixels wide, one byte a row
// with the leftmost pixel in the most significant bit. The build generates their contents from
// Debian's Lat15 console fonts, in which glyph n is character code n for the printable ASCII range.

#include <array>
#include <cstdint>

namespace quadrake {

inline constexpr int kCellGlyphCount = 256;

// 8x8 cells of the 320x200 mode.
extern const std::array<std::uint8_t, kCellGlyphCount * 8> kCellFont8x8;
// 8x16 cells of the 640x480 mode.
extern const std::array<std::uint8_t, kCellGlyphCount * 16> kCellFont8x16;

}  // namespace quadrake
