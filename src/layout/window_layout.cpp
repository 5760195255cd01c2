#include "layout/window_layout.h"

#include <algorithm>
#include <cstdint>

#include "machine/screen.h"

namespace quadrake {

namespace {

// Room left for the title bar and the borders of the window manager.
constexpr PixelSize kFrameAllowance{16, 48};
// A whole multiple of 640x480 is preferred when it is at least this share of the largest size.
constexpr double kSharpShare = 0.8;
constexpr PixelSize kSmallestWindow{320, 240};

// floor((2 * offset + 1) * to / (2 * from)): the cell of the target grid under the centre of
// cell offset of the source grid, when from source cells span to target cells.
int CentreCell(int offset, int from, int to) {
    const std::int64_t numerator = (2 * static_cast<std::int64_t>(offset) + 1) * to;
    const std::int64_t denominator = 2 * static_cast<std::int64_t>(from);
    const std::int64_t quotient = numerator / denominator;
    return static_cast<int>(numerator % denominator < 0 ? quotient - 1 : quotient);
}

PixelRect Centred(PixelSize area, PixelSize size) {
    return {(area.w - size.w) / 2, (area.h - size.h) / 2, size.w, size.h};
}

// The largest rectangle of the given aspect that fits the area, centred in it.
PixelRect LargestRect(PixelSize area, PixelSize aspect) {
    const std::int64_t w = area.w;
    const std::int64_t h = area.h;
    if (w * aspect.h >= h * aspect.w) {
        // round(h * aspect.w / aspect.h)
        return Centred(area, {static_cast<int>((2 * h * aspect.w + aspect.h) / (2 * aspect.h)), area.h});
    }
    return Centred(area, {area.w, static_cast<int>((2 * w * aspect.h + aspect.w) / (2 * aspect.w))});
}

}  // namespace

PixelRect PictureRect(PixelSize area) { return LargestRect(area, {4, 3}); }

PixelRect PictureRect(PixelSize area, PixelSize screen, const Scaling& scaling) {
    const PixelSize aspect = scaling.squarePixels ? screen : PixelSize{4, 3};
    if (scaling.integer) {
        // A pixel shown a across is shown a * shape down, rounded: shape is its height over its
        // width, (aspect.h / screen.h) / (aspect.w / screen.w).
        const std::int64_t shapeNumerator = static_cast<std::int64_t>(aspect.h) * screen.w;
        const std::int64_t shapeDenominator = static_cast<std::int64_t>(aspect.w) * screen.h;
        for (int across = area.w / screen.w; across >= 1; --across) {
            const auto down =
                static_cast<int>((2 * across * shapeNumerator + shapeDenominator) / (2 * shapeDenominator));
            if (down >= 1 && down * screen.h <= area.h) {
                return Centred(area, {across * screen.w, down * screen.h});
            }
        }
    }
    return LargestRect(area, aspect);
}

PixelPoint WindowToScreenPixel(const PixelRect& picture, PixelSize screen, PixelPoint window) {
    return {std::clamp(CentreCell(window.x - picture.x, picture.w, screen.w), 0, screen.w - 1),
            std::clamp(CentreCell(window.y - picture.y, picture.h, screen.h), 0, screen.h - 1)};
}

PixelPoint ScreenPixelToWindow(const PixelRect& picture, PixelSize screen, PixelPoint pixel) {
    return {picture.x + CentreCell(pixel.x, screen.w, picture.w),
            picture.y + CentreCell(pixel.y, screen.h, picture.h)};
}

MousePosition PixelToDriver(PixelPoint pixel, int mode) {
    return {.x = mode == kMenuMode ? 2 * pixel.x : pixel.x, .y = pixel.y};
}

PixelPoint DriverToPixel(MousePosition position, int mode) {
    return {mode == kMenuMode ? position.x / 2 : position.x, position.y};
}

PixelSize DefaultWindowSize(PixelSize usable) {
    const PixelSize room{std::max(usable.w - kFrameAllowance.w, kSmallestWindow.w),
                         std::max(usable.h - kFrameAllowance.h, kSmallestWindow.h)};
    const PixelRect largest = PictureRect(room);
    const int multiple = std::min(largest.w / 640, largest.h / 480);
    if (multiple >= 1 && 640 * multiple >= kSharpShare * largest.w) {
        return {640 * multiple, 480 * multiple};
    }
    return {largest.w, largest.h};
}

}  // namespace quadrake
