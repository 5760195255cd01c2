#include "machine/short_lines.h"

#include <algorithm>

namespace quadrake {

namespace {

constexpr int Magnitude(int value) { return value < 0 ? -value : value; }

// A pixel of a short line, in columns and rows from the line's first end.
struct LinePixel {
    int column = 0;
    int row = 0;
};

// The pixels of a short line in the order RasterLine steps them: along its major axis from its
// left end (its top end when it is steep; from its first pixel when both ends are level), step i
// at (2 i minor + major) / (2 major) across, rounded down. A line of fewer steps than the most
// repeats its end pixel in the places it has left over.
constexpr std::array<LinePixel, kShortLineSteps + 1> PixelsOf(int dx, int dy) {
    const bool steep = Magnitude(dy) > Magnitude(dx);
    const bool fromEnd = steep ? dy < 0 : dx < 0;
    const int major = steep ? Magnitude(dy) : Magnitude(dx);
    const int minor = steep ? Magnitude(dx) : Magnitude(dy);
    const int across = steep ? dx : dy;
    const int acrossSign = (fromEnd ? across > 0 : across < 0) ? -1 : 1;
    const LinePixel start = fromEnd ? LinePixel{dx, dy} : LinePixel{0, 0};
    std::array<LinePixel, kShortLineSteps + 1> pixels{};
    for (int place = 0; place <= kShortLineSteps; ++place) {
        const int step = place < major ? place : major;
        const int offAcross = acrossSign * (major == 0 ? 0 : (2 * step * minor + major) / (2 * major));
        pixels[static_cast<std::size_t>(place)] = steep
                                                      ? LinePixel{start.column + offAcross, start.row + step}
                                                      : LinePixel{start.column + step, start.row + offAcross};
    }
    return pixels;
}

constexpr std::int16_t OffsetOf(LinePixel pixel, int width) {
    return static_cast<std::int16_t>(pixel.row * width + pixel.column);
}

constexpr ShortLineShapes ShapesOnScreenOfWidth(int width) {
    ShortLineShapes shapes{};
    for (int dy = -kShortLineSteps; dy <= kShortLineSteps; ++dy) {
        for (int dx = -kShortLineSteps; dx <= kShortLineSteps; ++dx) {
            ShortLineShape& shape = shapes[static_cast<std::size_t>(dy + kShortLineSteps)]
                                          [static_cast<std::size_t>(dx + kShortLineSteps)];
            const auto pixels = PixelsOf(dx, dy);
            for (std::size_t place = 0; place < pixels.size(); ++place)
                shape[place] = OffsetOf(pixels[place], width);
        }
    }
    return shapes;
}

// The pairs of a line whose pixels lie in runs along its rows: a run of n pixels (the steps of
// a flat line that share a row, one column after another) is covered by pairs from its first
// column on, two columns apart, and one more from its last but one column when n is odd.
constexpr ShortLinePairs PairsOf(int dx, int dy, int width) {
    const auto pixels = PixelsOf(dx, dy);
    const auto major = static_cast<std::size_t>(std::max(Magnitude(dx), Magnitude(dy)));
    ShortLinePairs pairs{};
    std::size_t count = 0;
    for (std::size_t first = 0; first <= major;) {
        std::size_t last = first;
        while (last < major && pixels[last + 1].row == pixels[first].row &&
               pixels[last + 1].column == pixels[last].column + 1)
            ++last;
        if (last == first) return {};  // a pixel alone in its row
        for (std::size_t left = first; left <= last; left += 2) {
            if (count == pairs.lefts.size()) return {};
            pairs.lefts[count++] = OffsetOf(pixels[left < last ? left : last - 1], width);
        }
        first = last + 1;
    }
    for (std::size_t place = count; place < pairs.lefts.size(); ++place)
        pairs.lefts[place] = pairs.lefts[count - 1];
    pairs.paired = true;
    return pairs;
}

constexpr ShortLinePairShapes PairsOnScreenOfWidth(int width) {
    ShortLinePairShapes shapes{};
    for (int dy = -kShortLineSteps; dy <= kShortLineSteps; ++dy)
        for (int dx = -kShortLineSteps; dx <= kShortLineSteps; ++dx)
            shapes[static_cast<std::size_t>(dy + kShortLineSteps)]
                  [static_cast<std::size_t>(dx + kShortLineSteps)] = PairsOf(dx, dy, width);
    return shapes;
}

}  // namespace

const ShortLineShapes kMenuLineShapes = ShapesOnScreenOfWidth(320);
const ShortLineShapes kBattleLineShapes = ShapesOnScreenOfWidth(640);
const ShortLinePairShapes kMenuLinePairs = PairsOnScreenOfWidth(320);
const ShortLinePairShapes kBattleLinePairs = PairsOnScreenOfWidth(640);

}  // namespace quadrake
