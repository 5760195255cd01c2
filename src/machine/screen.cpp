#include "machine/screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "machine/cell_font.h"
#include "machine/number_format.h"

namespace quadrake {

namespace {

// Pixel positions farther off the screen than this are pulled in to it: nothing drawn from
// there can reach the screen any differently, and all pixel arithmetic stays far from overflow.
constexpr double kFarPixel = 1 << 24;

constexpr std::uint8_t kTextColour = 15;
constexpr std::uint8_t kTextBackground = 0;
constexpr int kCellWidth = 8;

// The pixels of a text cell's row for each pattern of its eight bits, the highest bit leftmost.
using CellRow = std::array<std::uint8_t, kCellWidth>;
constexpr std::array<CellRow, 256> CellRows() {
    std::array<CellRow, 256> rows{};
    for (unsigned bits = 0; bits < rows.size(); ++bits) {
        for (int column = 0; column < kCellWidth; ++column) {
            const bool ink = (bits & (0x80u >> column)) != 0;
            rows[bits][static_cast<std::size_t>(column)] = ink ? kTextColour : kTextBackground;
        }
    }
    return rows;
}
constexpr std::array<CellRow, 256> kCellRows = CellRows();

// A saved block: its width and height in pixels, then the column and row offset (32 bits each,
// low word first) of its top-left stored pixel from the pixel of the block's corner with the
// smaller world x and the smaller world y; then the pixels row by row, two to a word, the
// first of each pair in the low byte.
constexpr std::size_t kBlockHeaderWords = 6;

// Adding and taking away 1.5 x 2^52 rounds a position below 2^51 in size to the nearest whole
// number, ties to even, as std::nearbyint does (the sum's last place is 1), without a call to
// the library.
constexpr double kRoundingShift = 0x1.8p52;

// Nearest pixel, ties to even. The position must be a number.
int RoundPixel(double position) {
    const double clamped = std::clamp(position, -kFarPixel, kFarPixel);
    return static_cast<int>((clamped + kRoundingShift) - kRoundingShift);
}

// A point's x and y side by side, worked on by one instruction for both where the processor can.
using DoublePair = double __attribute__((vector_size(2 * sizeof(double))));

std::size_t BlockPixelWords(std::size_t width, std::size_t height) { return (width * height + 1) / 2; }

void StoreInt32(std::span<std::uint16_t> buffer, std::size_t at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    buffer[at] = static_cast<std::uint16_t>(bits & 0xFFFFu);
    buffer[at + 1] = static_cast<std::uint16_t>(bits >> 16);
}

std::int32_t LoadInt32(std::span<const std::uint16_t> buffer, std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(buffer[at]) |
                                     (static_cast<std::uint32_t>(buffer[at + 1]) << 16));
}

bool BeyondFar(double position) { return position > kFarPixel || position < -kFarPixel; }

// Moves the end p of a line along it, towards the other end q, until p lies within the square
// of side 2 x kFarPixel around the screen: each coordinate beyond the square is set to its edge
// and the other one follows the line, worked out from q so that the far end's size costs no
// precision. False when the line passes outside the square.
bool PullIntoFarSquare(double& px, double& py, double qx, double qy) {
    for (int move = 0; move < 2; ++move) {
        const bool alongX = BeyondFar(px);
        if (!alongX && !BeyondFar(py)) return true;
        double& cut = alongX ? px : py;
        double& follow = alongX ? py : px;
        const double cutQ = alongX ? qx : qy;
        const double followQ = alongX ? qy : qx;
        const double edge = std::copysign(kFarPixel, cut);
        if (edge > 0 ? cutQ >= edge : cutQ <= edge) return false;  // both ends beyond the same edge
        follow = followQ + (follow - followQ) * ((edge - cutQ) / (cut - cutQ));
        cut = edge;
    }
    return !BeyondFar(px) && !BeyondFar(py);
}

// Cuts the line a-b down to its part within the far square; false when none of it is inside.
// The end farther out goes first, so that the second is measured from a point on the square.
// A line is exact to far below a pixel when one end is near the screen or when it is level or
// upright; one whose ends both lie many orders of magnitude beyond the screen can only be as
// exact as those ends.
bool ClipToFarSquare(double& ax, double& ay, double& bx, double& by) {
    if (std::max(std::fabs(ax), std::fabs(ay)) > std::max(std::fabs(bx), std::fabs(by)))
        return PullIntoFarSquare(ax, ay, bx, by) && PullIntoFarSquare(bx, by, ax, ay);
    return PullIntoFarSquare(bx, by, ax, ay) && PullIntoFarSquare(ax, ay, bx, by);
}

// The row offset of the circle of radius r (r2 = r x r) at column offset dx, 0 <= dx <= r: the
// integer nearest to the square root of r2 - dx x dx (never a tie, the root of a whole number
// is never halfway between two whole numbers).
std::int64_t CircleRow(std::int64_t r2, std::int64_t dx) {
    const std::int64_t n = r2 - dx * dx;
    auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
    while (root * root > n) --root;
    while ((root + 1) * (root + 1) <= n) ++root;
    return n > root * root + root ? root + 1 : root;
}

// n / d rounded down, for a denominator d = 2 x major of at most 2 x 639 and a numerator
// n = 2 i minor + major below 2^20, is (n x r) >> 32 with r = 2^32 / d rounded up. That is exact:
// r x d exceeds 2^32 by e < d, so n x r / 2^32 exceeds n / d by n x e / (d x 2^32), less than
// 1 / d since n x e < 2^31, and cannot reach the next whole number. A line of one pixel has
// n = 0 whatever its r.
constexpr std::array<std::uint64_t, kLineStepDenominators> LineStepReciprocals() {
    std::array<std::uint64_t, kLineStepDenominators> reciprocals{};
    for (std::uint64_t d = 1; d < reciprocals.size(); ++d)
        reciprocals[d] = ((std::uint64_t{1} << kLineStepBits) + d - 1) / d;
    return reciprocals;
}

}  // namespace

const std::array<std::uint64_t, kLineStepDenominators> kLineStepReciprocals = LineStepReciprocals();

Screen::Screen() { SetScreenMode(kMenuMode); }

void Screen::SetScreenMode(int mode) {
    if (mode != kMenuMode && mode != kBattleMode) return;
    mode_ = mode;
    width_ = mode == kMenuMode ? 320 : 640;
    height_ = mode == kMenuMode ? 200 : 480;
    pixels_.assign(static_cast<std::size_t>(width_ * height_), 0);
    window_ = {};
    textRow_ = 1;
    textColumn_ = 1;
    ++revision_;
    MarkWholeScreen();
}

void Screen::SetWorldWindow(float x1, float y1, float x2, float y2, bool yDown) {
    // A window without width or height, or with an edge that is not a number, maps nothing:
    // the mapping in force stays.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) || x1 == x2 ||
        y1 == y2)
        return;
    window_ = {true, std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2), yDown};
}

void Screen::ClearScreen() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    ++revision_;
    MarkWholeScreen();
}

DrawnBox Screen::TakeDrawnBox() {
    const DrawnBox drawn = std::exchange(drawn_, kNothingDrawn);
    return drawn.Empty() ? DrawnBox{} : drawn;
}

void Screen::MarkWholeScreen() { drawn_ = {0, 0, width_ - 1, height_ - 1}; }

std::span<const VgaColour> Screen::Palette() const {
    return mode_ == kMenuMode ? Vga256Palette() : Vga16Palette();
}

std::optional<PixelPoint> Screen::ToPixel(float x, float y) const {
    const double px = MapX(x);
    const double py = MapY(y);
    if (std::isnan(px) || std::isnan(py)) return std::nullopt;
    return PixelPoint{RoundPixel(px), RoundPixel(py)};
}

void Screen::SetPixel(std::int64_t x, std::int64_t y, std::uint8_t colour) {
    if (x >= 0 && x < width_ && y >= 0 && y < height_)
        pixels_[static_cast<std::size_t>(y * width_ + x)] = colour;
}

void Screen::HorizontalSpan(int y, int x1, int x2, std::uint8_t colour) {
    if (y < 0 || y >= height_) return;
    const int from = std::max(std::min(x1, x2), 0);
    const int to = std::min(std::max(x1, x2), width_ - 1);
    if (from <= to) {
        const auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
        std::fill(row + from, row + to + 1, colour);
    }
}

void Screen::VerticalSpan(int x, int y1, int y2, std::uint8_t colour) {
    if (x < 0 || x >= width_) return;
    const int from = std::max(std::min(y1, y2), 0);
    const int to = std::min(std::max(y1, y2), height_ - 1);
    for (int y = from; y <= to; ++y) pixels_[static_cast<std::size_t>(y * width_ + x)] = colour;
}

// Bresenham's line between two pixels, both included: step i along the major axis lies on the
// minor axis at the offset i x minor / major rounded to the nearest whole number, halves away from
// the first pixel, that is (2 i minor + major) / (2 major) rounded down. The quotient and remainder
// of that fraction are carried from step to step, so no step divides. The line is always stepped
// from its left end (top end for a steep line), so both directions give the same pixels, and only
// the steps that fall on the screen are visited, however far off the screen the end pixels lie.
void Screen::RasterLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                        std::uint8_t colour) {
    const bool steep = std::llabs(y1 - y0) > std::llabs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    MarkDrawn(steep ? y0 : x0, steep ? x0 : y0, steep ? y1 : x1, steep ? x1 : y1);
    const std::int64_t major = x1 - x0;
    const std::int64_t minor = std::llabs(y1 - y0);
    const std::int64_t minorStep = y1 < y0 ? -1 : 1;
    const std::int64_t majorSize = steep ? height_ : width_;
    const std::int64_t minorSize = steep ? width_ : height_;
    const std::int64_t first = std::max<std::int64_t>(0, -x0);
    const std::int64_t last = std::min(major, majorSize - 1 - x0);
    if (first > last) return;
    // A line of one pixel has major = minor = 0: a denominator of 1 keeps its offset at 0.
    const std::int64_t twoMajor = std::max<std::int64_t>(2 * major, 1);
    const std::int64_t twoMinor = 2 * minor;
    // Step 0 lies at offset 0 with the remainder major; a line that starts off the screen starts
    // at the offset of its first step on it.
    std::int64_t across = y0;
    std::int64_t rest = major;
    if (first > 0) {
        const std::int64_t numerator = 2 * first * minor + major;
        across = y0 + minorStep * (numerator / twoMajor);
        rest = numerator % twoMajor;
    }
    const std::int64_t alongStride = steep ? width_ : 1;
    const std::int64_t acrossStride = steep ? 1 : width_;
    std::uint8_t* const pixels = pixels_.data();
    for (std::int64_t along = x0 + first; along <= x0 + last; ++along) {
        if (across >= 0 && across < minorSize) pixels[along * alongStride + across * acrossStride] = colour;
        rest += twoMinor;
        if (rest >= twoMajor) {  // minor <= major: at most one step across
            rest -= twoMajor;
            across += minorStep;
        }
    }
}

// Each point is mapped as MapX and MapY map it, its x and y side by side: its distance from the
// window's edge times the pixels across, over the window's span, then rounded as RoundPixel
// rounds. With y up, y is measured down from the top edge: (y - top) times minus the pixels is
// the same product as (top - y) times the pixels. Without a world window a position is measured
// from 0, scaled by 1, over 1: itself. A position that is not a number, or far off, rounds to no
// whole number on the screen, so no point needs a test of its own before it is rounded.
DrawnBox Screen::NearPixels(std::span<const ScreenPoint> points, std::span<PointPixel> pixels) const {
    const std::size_t count = std::min(points.size(), pixels.size());
    const WorldWindow& w = window_;
    const DoublePair from = w.set ? DoublePair{w.xMin, w.yDown ? w.yMin : w.yMax} : DoublePair{0, 0};
    const DoublePair scale =
        w.set ? DoublePair{width_ - 1.0, (w.yDown ? 1.0 : -1.0) * (height_ - 1)} : DoublePair{1, 1};
    const DoublePair span = w.set ? DoublePair{SpanX(w), SpanY(w)} : DoublePair{1, 1};
    const DoublePair shift = {kRoundingShift, kRoundingShift};
    const DoublePair first = {0, 0};
    const DoublePair last = {width_ - 1.0, height_ - 1.0};
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    DoublePair low = {kInfinity, kInfinity};
    DoublePair high = {-kInfinity, -kInfinity};
    const int width = width_;
    for (std::size_t i = 0; i < count; ++i) {
        const DoublePair position = (DoublePair{points[i].x, points[i].y} - from) * scale / span;
        const DoublePair whole = (position + shift) - shift;
        const auto onScreen = (whole >= first) & (whole <= last);
        if (onScreen[0] != 0 && onScreen[1] != 0) {
            const auto x = static_cast<std::int16_t>(whole[0]);
            const auto y = static_cast<std::int16_t>(whole[1]);
            pixels[i] = {y * width + x, x, y};
            low = whole < low ? whole : low;
            high = whole > high ? whole : high;
        } else {
            pixels[i] = {};
        }
    }
    if (!(low[0] <= high[0])) return kNothingDrawn;
    return {static_cast<int>(low[0]), static_cast<int>(low[1]), static_cast<int>(high[0]),
            static_cast<int>(high[1])};
}

void Screen::DrawLine(float x1, float y1, float x2, float y2, int colour) {
    ++revision_;
    double ax = MapX(x1);
    double ay = MapY(y1);
    double bx = MapX(x2);
    double by = MapY(y2);
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return;
    // An end far off the screen is brought in along the line first, so that rounding it keeps
    // the line's direction.
    const bool far = BeyondFar(ax) || BeyondFar(ay) || BeyondFar(bx) || BeyondFar(by);
    if (far && !ClipToFarSquare(ax, ay, bx, by)) return;
    PixelLine({RoundPixel(ax), RoundPixel(ay)}, {RoundPixel(bx), RoundPixel(by)}, ModeColour(colour));
}

void Screen::DrawBox(float x1, float y1, float x2, float y2, int colour) {
    ++revision_;
    const auto a = ToPixel(x1, y1);
    const auto b = ToPixel(x2, y2);
    if (!a || !b) return;
    const std::uint8_t c = ModeColour(colour);
    MarkDrawn(a->x, a->y, b->x, b->y);
    HorizontalSpan(a->y, a->x, b->x, c);
    HorizontalSpan(b->y, a->x, b->x, c);
    VerticalSpan(a->x, a->y, b->y, c);
    VerticalSpan(b->x, a->y, b->y, c);
}

void Screen::FillBox(float x1, float y1, float x2, float y2, int colour) {
    ++revision_;
    const auto a = ToPixel(x1, y1);
    const auto b = ToPixel(x2, y2);
    if (!a || !b) return;
    const std::uint8_t c = ModeColour(colour);
    MarkDrawn(a->x, a->y, b->x, b->y);
    const int top = std::max(std::min(a->y, b->y), 0);
    const int bottom = std::min(std::max(a->y, b->y), height_ - 1);
    for (int y = top; y <= bottom; ++y) HorizontalSpan(y, a->x, b->x, c);
}

void Screen::PlotPoint(float x, float y, int colour) {
    ++revision_;
    if (const auto p = ToPixel(x, y)) {
        MarkDrawn(p->x, p->y, p->x, p->y);
        SetPixel(p->x, p->y, ModeColour(colour));
    }
}

// The circle of the rounded pixel radius: in each eighth of it, the pixel nearest to the true
// circle in every column (or row) offset, mirrored eight ways about the centre pixel. Only the
// offsets whose column or row is on the screen are visited, so a huge circle costs no more than
// a small one. A radius below zero or not a number draws nothing, and so does a circle whose
// centre or radius is more pixels than kFarPixel.
void Screen::DrawCircle(float x, float y, float radius, int colour) {
    ++revision_;
    const double scale =
        window_.set ? (width_ - 1) / (static_cast<double>(window_.xMax) - window_.xMin) : 1.0;
    const double pixelRadius = static_cast<double>(radius) * scale;
    const auto centre = ToPixel(x, y);
    if (!centre || BeyondFar(MapX(x)) || BeyondFar(MapY(y)) || !(pixelRadius >= 0) || pixelRadius > kFarPixel)
        return;
    const std::uint8_t c = ModeColour(colour);
    const auto r = static_cast<std::int64_t>(std::nearbyint(pixelRadius));
    const std::int64_t r2 = r * r;
    // The eighth from the top runs while the column offset is at most the row offset.
    std::int64_t eighthEnd = 0;
    for (std::int64_t upper = r; eighthEnd < upper;) {
        const std::int64_t middle = (eighthEnd + upper + 1) / 2;
        if (middle <= CircleRow(r2, middle))
            eighthEnd = middle;
        else
            upper = middle - 1;
    }
    const std::int64_t cx = centre->x;
    const std::int64_t cy = centre->y;
    MarkDrawn(cx - r, cy - r, cx + r, cy + r);
    const auto offsets = [&](std::int64_t from, std::int64_t to, auto plot) {
        for (std::int64_t d = std::max<std::int64_t>(from, 0); d <= std::min(to, eighthEnd); ++d)
            plot(d, CircleRow(r2, d));
    };
    // The flat eighths along columns cx + d and cx - d, the steep ones along rows cy + d and cy - d.
    offsets(-cx, width_ - 1 - cx, [&](std::int64_t d, std::int64_t e) {
        SetPixel(cx + d, cy - e, c);
        SetPixel(cx + d, cy + e, c);
    });
    offsets(cx - (width_ - 1), cx, [&](std::int64_t d, std::int64_t e) {
        SetPixel(cx - d, cy - e, c);
        SetPixel(cx - d, cy + e, c);
    });
    offsets(-cy, height_ - 1 - cy, [&](std::int64_t d, std::int64_t e) {
        SetPixel(cx - e, cy + d, c);
        SetPixel(cx + e, cy + d, c);
    });
    offsets(cy - (height_ - 1), cy, [&](std::int64_t d, std::int64_t e) {
        SetPixel(cx - e, cy - d, c);
        SetPixel(cx + e, cy - d, c);
    });
}

// Every pixel of the region is visited once, from an explicit list of pixels still to paint, so
// a fill of the whole screen needs no deep recursion and ends whatever the paint colour.
void Screen::FloodFill(float x, float y, int paintColour, int borderColour) {
    ++revision_;
    const auto start = ToPixel(x, y);
    if (!start || start->x < 0 || start->x >= width_ || start->y < 0 || start->y >= height_) return;
    const std::uint8_t paint = ModeColour(paintColour);
    const std::uint8_t border = ModeColour(borderColour);
    const auto width = static_cast<std::size_t>(width_);
    const std::size_t first = static_cast<std::size_t>(start->y) * width + static_cast<std::size_t>(start->x);
    if (pixels_[first] == border) return;
    MarkWholeScreen();  // a region's extent is known only once it is filled
    std::vector<bool> reached(pixels_.size());
    std::vector<std::size_t> pending{first};
    reached[first] = true;
    const auto reach = [&](std::size_t i) {
        if (!reached[i] && pixels_[i] != border) {
            reached[i] = true;
            pending.push_back(i);
        }
    };
    while (!pending.empty()) {
        const std::size_t i = pending.back();
        pending.pop_back();
        pixels_[i] = paint;
        const std::size_t column = i % width;
        if (column > 0) reach(i - 1);
        if (column + 1 < width) reach(i + 1);
        if (i >= width) reach(i - width);
        if (i + width < pixels_.size()) reach(i + width);
    }
}

void Screen::SaveBlock(float x1, float y1, float x2, float y2, std::span<std::uint16_t> buffer) {
    // An empty block unless the whole of the on-screen part fits.
    std::fill_n(buffer.begin(), std::min(buffer.size(), kBlockHeaderWords), std::uint16_t{0});
    const auto a = ToPixel(x1, y1);
    const auto b = ToPixel(x2, y2);
    if (!a || !b || buffer.size() < kBlockHeaderWords) return;
    const int left = std::min(a->x, b->x);
    const int top = std::min(a->y, b->y);
    const int bottom = std::max(a->y, b->y);
    // With y upwards the corner of smaller world y is the bottom one.
    const int cornerRow = window_.set && !window_.yDown ? bottom : top;
    const int fromX = std::max(left, 0);
    const int toX = std::min(std::max(a->x, b->x), width_ - 1);
    const int fromY = std::max(top, 0);
    const int toY = std::min(bottom, height_ - 1);
    if (fromX > toX || fromY > toY) return;
    const auto width = static_cast<std::size_t>(toX - fromX + 1);
    const auto height = static_cast<std::size_t>(toY - fromY + 1);
    if (kBlockHeaderWords + BlockPixelWords(width, height) > buffer.size()) return;
    buffer[0] = static_cast<std::uint16_t>(width);
    buffer[1] = static_cast<std::uint16_t>(height);
    StoreInt32(buffer, 2, fromX - left);
    StoreInt32(buffer, 4, fromY - cornerRow);
    std::size_t k = 0;
    for (int y = fromY; y <= toY; ++y) {
        for (int x = fromX; x <= toX; ++x, ++k) {
            const std::uint16_t pixel = pixels_[static_cast<std::size_t>(y * width_ + x)];
            std::uint16_t& word = buffer[kBlockHeaderWords + k / 2];
            word = k % 2 == 0 ? pixel : static_cast<std::uint16_t>(word | pixel << 8);
        }
    }
}

void Screen::RestoreBlock(float x, float y, std::span<const std::uint16_t> buffer) {
    ++revision_;
    const auto corner = ToPixel(x, y);
    if (!corner || buffer.size() < kBlockHeaderWords) return;
    const std::size_t width = buffer[0];
    const std::size_t height = buffer[1];
    if (BlockPixelWords(width, height) > buffer.size() - kBlockHeaderWords)
        return;  // not a block this buffer can hold
    const std::int64_t left = std::int64_t{corner->x} + LoadInt32(buffer, 2);
    const std::int64_t top = std::int64_t{corner->y} + LoadInt32(buffer, 4);
    if (width > 0 && height > 0) {
        MarkDrawn(left, top, left + static_cast<std::int64_t>(width) - 1,
                  top + static_cast<std::int64_t>(height) - 1);
    }
    std::size_t k = 0;
    for (std::size_t row = 0; row < height; ++row) {
        for (std::size_t column = 0; column < width; ++column, ++k) {
            const std::uint16_t word = buffer[kBlockHeaderWords + k / 2];
            const int pixel = k % 2 == 0 ? word & 0xFF : word >> 8;
            SetPixel(left + static_cast<std::int64_t>(column), top + static_cast<std::int64_t>(row),
                     ModeColour(pixel));
        }
    }
}

int Screen::TextRows() const { return mode_ == kMenuMode ? 25 : 30; }

int Screen::TextColumns() const { return mode_ == kMenuMode ? 40 : 80; }

int Screen::CellHeight() const { return mode_ == kMenuMode ? 8 : 16; }

void Screen::SetTextCursor(int row, int column) {
    textRow_ = std::clamp(row, 1, TextRows());
    textColumn_ = std::clamp(column, 1, TextColumns());
}

// Characters without a glyph in the printable range show as a blank cell. Each row of a glyph
// is put on the screen in one store, from the table of the eight pixels of every row pattern.
void Screen::DrawCell(unsigned char code) {
    if (textRow_ > TextRows()) return;
    const int cellHeight = CellHeight();
    const bool printable = code >= 32 && code <= 126;
    const std::uint8_t* glyph =
        (cellHeight == 8 ? kCellFont8x8.data() : kCellFont8x16.data()) + code * cellHeight;
    const int left = (textColumn_ - 1) * kCellWidth;
    const int top = (textRow_ - 1) * cellHeight;
    MarkDrawn(left, top, left + kCellWidth - 1, top + cellHeight - 1);
    for (int row = 0; row < cellHeight; ++row) {
        const std::uint8_t bits = printable ? glyph[row] : 0;
        std::memcpy(&pixels_[static_cast<std::size_t>((top + row) * width_ + left)], kCellRows[bits].data(),
                    kCellWidth);
    }
}

// Text that runs past the last column goes on at the start of the next row; rows below the
// last one are not shown (the screen does not scroll), the cursor waits there.
void Screen::PrintText(std::string_view text, bool endLine) {
    ++revision_;
    const auto nextRow = [this] {
        textColumn_ = 1;
        textRow_ = std::min(textRow_ + 1, TextRows() + 1);
    };
    for (const char c : text) {
        DrawCell(static_cast<unsigned char>(c));
        if (++textColumn_ > TextColumns()) nextRow();
    }
    if (endLine) nextRow();
}

void Screen::PrintNumber(float value) { PrintText(FormatNumber(value) + " ", false); }

}  // namespace quadrake
