#pragma once
// The in-memory screen in the window's texture format: every colour number becomes its palette
// colour as a 32-bit ARGB8888 word (alpha in the top byte, then red, green and blue), row by row;
// the window's RGB888 textures take the same words and leave the top byte unused.

#include <array>
#include <cstdint>
#include <span>

#include "machine/palette.h"

namespace quadrake {

// The ARGB8888 word of each colour number 0..255.
using TexturePalette = std::array<std::uint32_t, 256>;

// The words of a mode's palette, opaque; colour numbers beyond it are opaque black.
TexturePalette MakeTexturePalette(std::span<const VgaColour> colours);

// Converts width x height colour numbers, row-major, into the texture: height rows of width words
// each, one row every pitch bytes from texture on.
void ConvertToTexture(std::span<const std::uint8_t> pixels, int width, int height,
                      const TexturePalette& palette, void* texture, int pitch);

}  // namespace quadrake
