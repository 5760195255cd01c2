#pragma once
// The screen enlarged onto the window's picture in one pass, straight from its colour numbers
// into the window's own 32-bit pixels. Inside each screen pixel every window pixel shows its
// colour; only a window pixel that a border between two screen pixels crosses mixes the two, in
// the shares they cover of it. So every screen row and column is shown as wide as its
// neighbours, give or take one mixed pixel, and nothing shimmers as the picture changes. A
// picture smaller than the screen mixes the two screen pixels nearest to each window pixel's
// centre.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "machine/palette.h"
#include "machine/screen.h"
#include "layout/window_layout.h"

namespace quadrake {

// Shares of a window pixel are counted in 64ths.
inline constexpr int kShareWhole = 64;

// Where the window's pixels keep red, green and blue: the bit each starts at, a multiple of 8;
// the remaining byte is set in opaque.
struct FrameFormat {
    int redShift = 16;
    int greenShift = 8;
    int blueShift = 0;
    std::uint32_t opaque = 0;
};

// The window pixel of each colour number 0..255; numbers beyond the palette are black.
using FrameColours = std::array<std::uint32_t, 256>;
FrameColours MakeFrameColours(std::span<const VgaColour> palette, const FrameFormat& format);

// Two window pixels mixed byte by byte, share 64ths of the first and the rest of the second,
// rounded to the nearest.
std::uint32_t MixPixels(std::uint32_t first, std::uint32_t second, int share);

// One axis of the picture. Window pixel i shows screen pixel taps[i].first for taps[i].share
// 64ths of it, and the next screen pixel for the rest; a share of 64 is the first one alone.
struct ScaleAxis {
    struct Tap {
        std::uint16_t first = 0;
        std::uint8_t share = kShareWhole;
        bool operator==(const Tap&) const = default;
    };
    std::vector<Tap> taps;
    // For each screen pixel, the window pixels that show any of it: from firstShown to endShown.
    std::vector<int> firstShown;
    std::vector<int> endShown;
};
ScaleAxis MakeScaleAxis(int screenLength, int pictureLength);

class PictureScaler {
public:
    // A screen of the given size shown at the picture size, in the colours of the palette.
    PictureScaler(PixelSize screen, PixelSize picture, std::span<const VgaColour> palette,
                  const FrameFormat& format);

    // The window pixels, from the picture's top-left corner, that show anything of the screen
    // pixels in the box; an empty rectangle for an empty box.
    PixelRect Covering(const DrawnBox& box) const;

    // Writes the window pixels of rect (from the picture's top-left corner) from the screen's
    // colour numbers. picture points at the window pixel of the picture's top-left corner, and
    // each window row is pitch bytes after the one above.
    void Draw(std::span<const std::uint8_t> pixels, const PixelRect& rect, std::uint8_t* picture, int pitch);

    const ScaleAxis& Columns() const { return columns_; }
    const ScaleAxis& Rows() const { return rows_; }

private:
    // Screen row y enlarged across the columns of the rectangle being drawn, kept while the rows
    // below need it; keep is a row not to be replaced.
    const std::uint32_t* EnlargedRow(std::span<const std::uint8_t> pixels, int y, int keep);

    PixelSize screen_;
    ScaleAxis columns_;
    ScaleAxis rows_;
    FrameColours colours_;
    // For a screen of 16 colours, every mix at once: (share, first colour, second colour) at
    // share x 256 + second x 16 + first.
    std::vector<std::uint32_t> mixes_;
    int fromColumn_ = 0;  // the window columns of the rectangle being drawn
    int endColumn_ = 0;
    std::size_t fromX_ = 0;  // the screen columns they show, and one more where there is one
    std::size_t endX_ = 0;
    std::vector<std::uint8_t> sourceRow_;    // a screen row and a copy of its last pixel after it
    std::vector<std::uint32_t> rowColours_;  // a screen row in window pixels
    std::vector<std::uint8_t> pairs_;        // a screen row's pairs of neighbours, for the mixes
    std::vector<int> shownAs_;               // for each screen row, the first of the equal rows it ends
    std::array<std::vector<std::uint32_t>, 2> enlarged_;
    std::array<int, 2> enlargedRow_{-1, -1};
    int lastUsed_ = 0;
};

}  // namespace quadrake
