#pragma once
// The in-memory PC graphics screen: the current mode's indexed pixels and palette, the world
// window, the text cursor, and every drawing and text operation the game uses. Whatever shows
// the screen (the window or the headless player) only reads it; the window also takes the box
// of what was drawn since its last frame, so as to show that part alone.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "machine/geometry.h"
#include "machine/palette.h"
#include "machine/short_lines.h"

namespace quadrake {

// The two modes the game uses: 13 is 320x200 in 256 colours (menus), 12 is 640x480 in 16
// colours (the battle).
inline constexpr int kMenuMode = 13;
inline constexpr int kBattleMode = 12;

// The line stepper's reciprocals for lines with both ends on the screen: entry d is 2^32 / d
// rounded up, for every denominator d = 2 x major of a line that fits the screen (major <= 639).
inline constexpr int kLineStepBits = 32;
inline constexpr std::size_t kLineStepDenominators = 2 * 640;
extern const std::array<std::uint64_t, kLineStepDenominators> kLineStepReciprocals;

// Screen pixels from (left, top) to (right, bottom), both included; empty when right < left.
struct DrawnBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool Empty() const { return right < left || bottom < top; }
    void Include(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    void Include(const DrawnBox& box) {
        Include(box.left, box.top);
        Include(box.right, box.bottom);
    }
    bool operator==(const DrawnBox&) const = default;
};

class Screen {
public:
    Screen();  // mode 13, cleared, no world window

    // Switches mode, clears to colour 0 and removes the world window.
    void SetScreenMode(int mode);
    // From now on world (x1, y1)-(x2, y2) spans the whole screen; with yDown the smaller y is at
    // the top, otherwise at the bottom.
    void SetWorldWindow(float x1, float y1, float x2, float y2, bool yDown);
    void ClearScreen();

    // Drawing in world coordinates; everything is clipped at the screen's edge.
    void DrawLine(float x1, float y1, float x2, float y2, int colour);

    // A world point's pixel as NearPixels gives it: its column and row and its place among the
    // screen's pixels (row times width plus column); place -1 for a point without a pixel.
    struct PointPixel {
        std::int32_t place = -1;
        std::int16_t x = 0;
        std::int16_t y = 0;
        bool OnScreen() const { return place >= 0; }
        bool operator==(const PointPixel&) const = default;
    };
    // World points mapped to their pixels once, for drawings that join the same points by many
    // lines: DrawLine between two such pixels sets the same pixels as DrawLine between the world
    // points. A point off the screen or not a number has no pixel. Maps as many points as both
    // spans hold, and gives the box of the pixels it gave.
    DrawnBox NearPixels(std::span<const ScreenPoint> points, std::span<PointPixel> pixels) const;
    class PointLines;
    void DrawBox(float x1, float y1, float x2, float y2, int colour);
    void FillBox(float x1, float y1, float x2, float y2, int colour);
    void PlotPoint(float x, float y, int colour);
    // The radius is in world x units; the circle is round in pixels.
    void DrawCircle(float x, float y, float radius, int colour);
    // Fills the 4-connected region around (x, y) of pixels not of borderColour.
    void FloodFill(float x, float y, int paintColour, int borderColour);

    // Copies the rectangle with corners (x1, y1) and (x2, y2), both included, into buffer. The
    // part of the rectangle off the screen is left out, and RestoreBlock leaves it out the same
    // way. A block that does not fit the buffer is refused: the buffer then holds an empty block.
    void SaveBlock(float x1, float y1, float x2, float y2, std::span<std::uint16_t> buffer);
    // Puts a saved block back with its corner of smaller world x and smaller world y at (x, y).
    void RestoreBlock(float x, float y, std::span<const std::uint16_t> buffer);

    // Text in character cells, rows and columns from 1: 8x16 cells in mode 12, 8x8 in mode 13.
    void SetTextCursor(int row, int column);
    // White on black, each cell drawn whole; the cursor moves past the text, and with endLine
    // to column 1 of the next row.
    void PrintText(std::string_view text, bool endLine);
    // The FormatNumber text of the value and one blank, without ending the line.
    void PrintNumber(float value);

    int Mode() const { return mode_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int TextRow() const { return textRow_; }
    int TextColumn() const { return textColumn_; }
    std::uint8_t Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
    // Row-major colour numbers, Width() x Height().
    std::span<const std::uint8_t> Pixels() const { return pixels_; }
    // The current mode's palette: 16 entries in mode 12, 256 in mode 13.
    std::span<const VgaColour> Palette() const;
    // Changes whenever the picture may have changed, so that a host presents only new frames.
    std::uint64_t Revision() const { return revision_; }
    // The box of every pixel drawn on since the last call (a little more where a drawing is cut
    // at the screen's edge or fills a region), and an empty box from then on.
    DrawnBox TakeDrawnBox();

private:
    struct WorldWindow {
        bool set = false;
        float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        bool yDown = false;
    };

    // The pixel position of a world coordinate, before rounding: with a world window, its
    // distance from the window's left (top) edge times the pixels across it, over the window's
    // span.
    static double ScaledX(const WorldWindow& window, int width, float x) {
        return (static_cast<double>(x) - window.xMin) * (width - 1);
    }
    static double ScaledY(const WorldWindow& window, int height, float y) {
        const double fromEdge =
            window.yDown ? static_cast<double>(y) - window.yMin : static_cast<double>(window.yMax) - y;
        return fromEdge * (height - 1);
    }
    static double SpanX(const WorldWindow& window) { return static_cast<double>(window.xMax) - window.xMin; }
    static double SpanY(const WorldWindow& window) { return static_cast<double>(window.yMax) - window.yMin; }
    double MapX(float x) const { return window_.set ? ScaledX(window_, width_, x) / SpanX(window_) : x; }
    double MapY(float y) const { return window_.set ? ScaledY(window_, height_, y) / SpanY(window_) : y; }
    // The pixel of a world point; none for a point that is not a number.
    std::optional<PixelPoint> ToPixel(float x, float y) const;
    // Grows the drawn box by the pixels between (x1, y1) and (x2, y2), both included, in either
    // order, as far as they are on the screen. One call a drawing, never one a pixel.
    void MarkDrawn(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
        const auto left = static_cast<int>(std::max<std::int64_t>(std::min(x1, x2), 0));
        const auto right = static_cast<int>(std::min<std::int64_t>(std::max(x1, x2), width_ - 1));
        const auto top = static_cast<int>(std::max<std::int64_t>(std::min(y1, y2), 0));
        const auto bottom = static_cast<int>(std::min<std::int64_t>(std::max(y1, y2), height_ - 1));
        if (left > right || top > bottom) return;
        drawn_.Include({left, top, right, bottom});
    }
    void MarkWholeScreen();
    // A colour number reduced to the colours of the current mode: its low four bits in the
    // 16-colour mode, its low eight bits in the 256-colour mode, as the hardware takes it.
    std::uint8_t ModeColour(int colour) const {
        return static_cast<std::uint8_t>(colour & (mode_ == kMenuMode ? 0xFF : 0x0F));
    }
    bool OnScreen(PixelPoint p) const { return p.x >= 0 && p.x < width_ && p.y >= 0 && p.y < height_; }
    // The line between two pixels, both included, as RasterLine sets it.
    void PixelLine(PixelPoint a, PixelPoint b, std::uint8_t colour) {
        if (OnScreen(a) && OnScreen(b)) {
            MarkDrawn(a.x, a.y, b.x, b.y);
            StepOnScreenLine(a, b, colour);
        } else {
            RasterLine(a.x, a.y, b.x, b.y, colour);
        }
    }
    // RasterLine's pixels for a line with both ends on the screen, which needs no test at any
    // step: the offset across runs from one end to the other. Each step's offset is its numerator
    // times the reciprocal of the denominator, shifted down (kLineStepReciprocals); that product
    // grows by the same amount at every step, so no step divides. Here, in the header, so that
    // PointLines steps each long line in its own loop.
    void StepOnScreenLine(PixelPoint a, PixelPoint b, std::uint8_t colour) {
        const int dx = b.x - a.x;
        const int dy = b.y - a.y;
        const bool steep = std::abs(dy) > std::abs(dx);
        // Stepped from the left end (top end for a steep line), from a when both are level.
        const bool fromB = steep ? dy < 0 : dx < 0;
        const PixelPoint start = fromB ? b : a;
        const PixelPoint end = fromB ? a : b;
        const int major = steep ? std::abs(dy) : std::abs(dx);
        const int minor = steep ? std::abs(dx) : std::abs(dy);
        const int across = steep ? dx : dy;
        const bool backwards = fromB ? across > 0 : across < 0;
        const std::ptrdiff_t alongStride = steep ? width_ : 1;
        const std::ptrdiff_t acrossStep = (steep ? 1 : width_) * (backwards ? -1 : 1);
        const std::uint64_t reciprocal = kLineStepReciprocals[static_cast<std::size_t>(2 * major)];
        const std::uint64_t rise = static_cast<std::uint64_t>(2 * minor) * reciprocal;
        std::uint64_t product = static_cast<std::uint64_t>(major) * reciprocal;
        std::uint8_t* const pixels = pixels_.data();
        std::uint8_t* pixel = pixels + static_cast<std::ptrdiff_t>(start.y) * width_ + start.x;
        // Two steps a turn, so that a line of a few pixels takes few turns; the last step, the end
        // pixel itself, is stored after them (once more when the pairs already reached it).
        for (int step = 0; step < major; step += 2) {
            pixel[static_cast<std::ptrdiff_t>(product >> kLineStepBits) * acrossStep] = colour;
            pixel += alongStride;
            product += rise;
            pixel[static_cast<std::ptrdiff_t>(product >> kLineStepBits) * acrossStep] = colour;
            pixel += alongStride;
            product += rise;
        }
        pixels[static_cast<std::ptrdiff_t>(end.y) * width_ + end.x] = colour;
    }
    void SetPixel(std::int64_t x, std::int64_t y, std::uint8_t colour);
    void HorizontalSpan(int y, int x1, int x2, std::uint8_t colour);
    void VerticalSpan(int x, int y1, int y2, std::uint8_t colour);
    void RasterLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::uint8_t colour);
    int TextRows() const;
    int TextColumns() const;
    int CellHeight() const;
    // Draws the character cell at the text cursor, if the cursor is on the text grid.
    void DrawCell(unsigned char code);

    int mode_ = kMenuMode;
    int width_ = 320;
    int height_ = 200;
    std::vector<std::uint8_t> pixels_;
    WorldWindow window_;
    int textRow_ = 1;
    int textColumn_ = 1;
    std::uint64_t revision_ = 0;
    // Nothing drawn: a box that any drawing's box replaces as it grows it.
    static constexpr DrawnBox kNothingDrawn{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                                            std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
    DrawnBox drawn_ = kNothingDrawn;
};

// Lines between world points that many lines share (the terrain's corners), drawn one after
// another while the screen's mode stays: the points are mapped to their pixels once (NearPixels),
// and each line sets the pixels DrawLine between its world points sets. A line with both ends on
// the screen is stepped from their pixels, a short one by the fixed run of stores of its shape
// (short_lines.h) from its first pixel's place. The screen's pixels and colours are read once,
// when the lines begin, its revision and drawn box brought up to date once, when they end: a
// drawing of thousands of short lines keeps all of that in registers, where the stores of its
// pixels cannot reach.
class Screen::PointLines {
public:
    // The points stay as they are while the lines are drawn; pixels is room for one a point.
    PointLines(Screen& screen, std::span<const ScreenPoint> points, std::span<PointPixel> pixels)
        : screen_(screen), points_(points.first(std::min(points.size(), pixels.size()))),
          pixels_(pixels.first(points_.size())), box_(screen.NearPixels(points_, pixels_)),
          screenPixels_(screen.pixels_.data()), colourMask_(screen.ModeColour(0xFF)),
          shapes_(screen.mode_ == kMenuMode ? kMenuLineShapes : kBattleLineShapes),
          pairs_(screen.mode_ == kMenuMode ? kMenuLinePairs : kBattleLinePairs) {}
    PointLines(const PointLines&) = delete;
    PointLines& operator=(const PointLines&) = delete;
    ~PointLines() {
        screen_.revision_ += lines_;
        screen_.drawn_.Include(box_);
    }

    // The line between points a and b; nothing for a point the lines do not hold.
    void Draw(std::size_t a, std::size_t b, int colour) {
        if (a >= points_.size() || b >= points_.size()) return;
        const PointPixel pixelA = pixels_[a];
        const PointPixel pixelB = pixels_[b];
        if (!(pixelA.OnScreen() && pixelB.OnScreen())) {
            screen_.DrawLine(points_[a].x, points_[a].y, points_[b].x, points_[b].y, colour);
            return;
        }
        ++lines_;
        const auto modeColour = static_cast<std::uint8_t>(colour & colourMask_);
        const int dx = pixelB.x - pixelA.x;
        const int dy = pixelB.y - pixelA.y;
        if (!IsShortLine(dx, dy)) {
            screen_.StepOnScreenLine({pixelA.x, pixelA.y}, {pixelB.x, pixelB.y}, modeColour);
            return;
        }
        const auto row = static_cast<std::size_t>(dy + kShortLineSteps);
        const auto column = static_cast<std::size_t>(dx + kShortLineSteps);
        std::uint8_t* const first = screenPixels_ + pixelA.place;
        const ShortLinePairs& pairs = pairs_[row][column];
        if (pairs.paired) {
            const std::array<std::uint8_t, 2> pair = {modeColour, modeColour};
            for (const std::int16_t left : pairs.lefts) std::memcpy(first + left, pair.data(), pair.size());
            return;
        }
        const ShortLineShape& shape = shapes_[row][column];
        if (std::max(std::abs(dx), std::abs(dy)) <= kShorterLineSteps) {
            for (std::size_t place = 0; place <= kShorterLineSteps; ++place) first[shape[place]] = modeColour;
            return;
        }
        for (const std::int16_t offset : shape) first[offset] = modeColour;
    }

private:
    Screen& screen_;
    const std::span<const ScreenPoint> points_;
    const std::span<PointPixel> pixels_;
    const DrawnBox box_;  // of every pixel, as every line between them lies in it
    std::uint8_t* const screenPixels_;
    const std::uint8_t colourMask_;
    const ShortLineShapes& shapes_;
    const ShortLinePairShapes& pairs_;
    std::uint64_t lines_ = 0;
};

}  // namespace quadrake
