/*
 * Packs the palette into a 256-entry table first, so that converting a pixel is a single lookup;
 * the table must be made before any pixels are converted.
 */
#include "window/texture_conversion.h"

#include <cstddef>

namespace quadrake {

namespace {

constexpr std::uint32_t kOpaque = 0xff000000u;

}  // namespace

TexturePalette MakeTexturePalette(std::span<const VgaColour> colours) {
    TexturePalette palette;
    palette.fill(kOpaque);
    for (std::size_t i = 0; i < colours.size() && i < palette.size(); ++i) {
        // Components of 255, 0 and 0 give 0xffff0000.
        palette[i] = kOpaque | std::uint32_t{DacTo8Bit(colours[i].r)} << 16 |
                     std::uint32_t{DacTo8Bit(colours[i].g)} << 8 | DacTo8Bit(colours[i].b);
    }
    return palette;
}

void ConvertToTexture(std::span<const std::uint8_t> pixels, int width, int height,
                      const TexturePalette& palette, void* texture, int pitch) {
    const auto w = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        // The pitch counts bytes, so the step is taken before the cast to words; with width 320
        // and pitch 1344, the last 64 bytes of each row stay untouched.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(texture) +
                                                     static_cast<std::ptrdiff_t>(y) * pitch);
        const std::uint8_t* from = pixels.data() + static_cast<std::size_t>(y) * w;
        for (std::size_t x = 0; x < w; ++x) row[x] = palette[from[x]];
    }
}

}  // namespace quadrake
