#include "machine/short_lines.h"

namespace quadrake {

namespace {

constexpr int Magnitude(int value) { return value < 0 ? -value : value; }

// Each short line as RasterLine steps it: along its major axis from its left end (its top end
// when it is steep; from its first pixel when both ends are level), step i at
// (2 i minor + major) / (2 major) across, rounded down.
constexpr ShortLineShapes ShapesOnScreenOfWidth(int width) {
    ShortLineShapes shapes{};
    for (int dy = -kShortLineSteps; dy <= kShortLineSteps; ++dy) {
        for (int dx = -kShortLineSteps; dx <= kShortLineSteps; ++dx) {
            const bool steep = Magnitude(dy) > Magnitude(dx);
            const bool fromEnd = steep ? dy < 0 : dx < 0;
            const int major = steep ? Magnitude(dy) : Magnitude(dx);
            const int minor = steep ? Magnitude(dx) : Magnitude(dy);
            const int across = steep ? dx : dy;
            const bool backwards = fromEnd ? across > 0 : across < 0;
            const int start = fromEnd ? dy * width + dx : 0;
            const int alongStride = steep ? width : 1;
            const int acrossStride = (steep ? 1 : width) * (backwards ? -1 : 1);
            ShortLineShape& shape = shapes[static_cast<std::size_t>(dy + kShortLineSteps)]
                                          [static_cast<std::size_t>(dx + kShortLineSteps)];
            for (int place = 0; place <= kShortLineSteps; ++place) {
                const int step = place < major ? place : major;
                const int offAcross = major == 0 ? 0 : (2 * step * minor + major) / (2 * major);
                shape[static_cast<std::size_t>(place)] =
                    static_cast<std::int16_t>(start + step * alongStride + offAcross * acrossStride);
            }
        }
    }
    return shapes;
}

}  // namespace

const ShortLineShapes kMenuLineShapes = ShapesOnScreenOfWidth(320);
const ShortLineShapes kBattleLineShapes = ShapesOnScreenOfWidth(640);

}  // namespace quadrake
