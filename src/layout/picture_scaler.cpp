#include "layout/picture_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace quadrake {

namespace {

constexpr std::size_t kMixRow = 256;  // the mixes of one share: 16 x 16 colour pairs
constexpr std::uint32_t kEvenBytes = 0x00ff00ffu;

// round(share x 64 / whole): the part of a window pixel, in 64ths, of a length in units of
// which the window pixel has whole.
int Share64(std::int64_t part, std::int64_t whole) {
    return static_cast<int>((2 * kShareWhole * part + whole) / (2 * whole));
}

// Window pixel i of a picture at least as long as the screen: it starts at i x screen in units
// of which a screen pixel has picture and a window pixel screen.
ScaleAxis::Tap EnlargingTap(std::int64_t i, std::int64_t screen, std::int64_t picture) {
    const std::int64_t start = i * screen;
    const std::int64_t first = start / picture;
    const std::int64_t border = (first + 1) * picture;
    int share = border >= start + screen ? kShareWhole : Share64(border - start, screen);
    std::int64_t shown = first;
    if (share == 0) {  // the border lies at the window pixel's very start
        ++shown;
        share = kShareWhole;
    }
    return {static_cast<std::uint16_t>(shown), static_cast<std::uint8_t>(share)};
}

// Window pixel i of a picture shorter than the screen: the two screen pixels nearest to its
// centre, each by its nearness, in units of which a screen pixel has 2 x picture.
ScaleAxis::Tap ShrinkingTap(std::int64_t i, std::int64_t screen, std::int64_t picture) {
    const std::int64_t step = 2 * picture;
    const std::int64_t centre = (2 * i + 1) * screen - picture;  // from the first pixel's centre
    const std::int64_t first = centre / step;
    int share = kShareWhole - Share64(centre - first * step, step);
    std::int64_t shown = first;
    if (share == 0) {
        ++shown;
        share = kShareWhole;
    }
    if (shown >= screen - 1) {
        shown = screen - 1;
        share = kShareWhole;
    }
    return {static_cast<std::uint16_t>(shown), static_cast<std::uint8_t>(share)};
}

// Rows of two pixels mixed byte by byte: share 64ths of the first, the rest of the second.
void MixRows(const std::uint32_t* first, const std::uint32_t* second, int share, std::uint32_t* out,
             int count) {
    const auto* __restrict a = reinterpret_cast<const std::uint8_t*>(first);
    const auto* __restrict b = reinterpret_cast<const std::uint8_t*>(second);
    auto* __restrict to = reinterpret_cast<std::uint8_t*>(out);
    const auto bytes = static_cast<std::size_t>(count) * 4;
    const auto keep = static_cast<std::uint16_t>(share);
    const auto take = static_cast<std::uint16_t>(kShareWhole - share);
    // In 16 bits: 255 x 64 + 32 fits, so the loop runs on eight or more bytes at a time.
    for (std::size_t k = 0; k < bytes; ++k) {
        const auto mixed = static_cast<std::uint16_t>(a[k] * keep + b[k] * take + kShareWhole / 2);
        to[k] = static_cast<std::uint8_t>(mixed >> 6);
    }
}

// The window pixels from..end of a row of a 16-colour screen, from its pairs of neighbours.
void EnlargeSixteen(const ScaleAxis::Tap* __restrict taps, int from, int end,
                    const std::uint8_t* __restrict pairs, const std::uint32_t* __restrict mixes,
                    std::uint32_t* __restrict out) {
    for (int i = from; i < end; ++i) {
        const ScaleAxis::Tap tap = taps[i];
        out[i] = mixes[tap.share * kMixRow + pairs[tap.first]];
    }
}

// The window pixels from..end of a screen row already in window pixels.
void EnlargeWords(const ScaleAxis::Tap* __restrict taps, int from, int end,
                  const std::uint32_t* __restrict words, std::uint32_t* __restrict out) {
    for (int i = from; i < end; ++i) {
        const ScaleAxis::Tap tap = taps[i];
        out[i] = tap.share == kShareWhole ? words[tap.first]
                                          : MixPixels(words[tap.first], words[tap.first + 1], tap.share);
    }
}

}  // namespace

FrameColours MakeFrameColours(std::span<const VgaColour> palette, const FrameFormat& format) {
    FrameColours colours;
    colours.fill(format.opaque);
    for (std::size_t i = 0; i < palette.size() && i < colours.size(); ++i) {
        colours[i] = format.opaque | std::uint32_t{DacTo8Bit(palette[i].r)} << format.redShift |
                     std::uint32_t{DacTo8Bit(palette[i].g)} << format.greenShift |
                     std::uint32_t{DacTo8Bit(palette[i].b)} << format.blueShift;
    }
    return colours;
}

// Two bytes at a time, each in 16 bits of its own: 255 x 64 never reaches the byte above.
std::uint32_t MixPixels(std::uint32_t first, std::uint32_t second, int share) {
    const auto keep = static_cast<std::uint32_t>(share);
    const auto take = static_cast<std::uint32_t>(kShareWhole - share);
    const auto half = [&](int shift) {
        const std::uint32_t a = (first >> shift) & kEvenBytes;
        const std::uint32_t b = (second >> shift) & kEvenBytes;
        return (((a * keep + b * take + 0x00200020u) >> 6) & kEvenBytes) << shift;
    };
    return half(0) | half(8);
}

ScaleAxis MakeScaleAxis(int screenLength, int pictureLength) {
    ScaleAxis axis;
    axis.taps.resize(static_cast<std::size_t>(std::max(pictureLength, 0)));
    for (std::size_t i = 0; i < axis.taps.size(); ++i) {
        axis.taps[i] = pictureLength >= screenLength
                           ? EnlargingTap(static_cast<std::int64_t>(i), screenLength, pictureLength)
                           : ShrinkingTap(static_cast<std::int64_t>(i), screenLength, pictureLength);
    }
    const auto n = static_cast<std::size_t>(screenLength);
    axis.firstShown.assign(n, pictureLength);
    axis.endShown.assign(n, 0);
    const auto show = [&](std::size_t pixel, int window) {
        axis.firstShown[pixel] = std::min(axis.firstShown[pixel], window);
        axis.endShown[pixel] = std::max(axis.endShown[pixel], window + 1);
    };
    for (std::size_t i = 0; i < axis.taps.size(); ++i) {
        const ScaleAxis::Tap tap = axis.taps[i];
        show(tap.first, static_cast<int>(i));
        if (tap.share < kShareWhole) show(tap.first + std::size_t{1}, static_cast<int>(i));
    }
    return axis;
}

PictureScaler::PictureScaler(PixelSize screen, PixelSize picture, std::span<const VgaColour> palette,
                             const FrameFormat& format)
    : screen_(screen), columns_(MakeScaleAxis(screen.w, picture.w)),
      rows_(MakeScaleAxis(screen.h, picture.h)), colours_(MakeFrameColours(palette, format)),
      sourceRow_(static_cast<std::size_t>(screen.w) + 1), rowColours_(static_cast<std::size_t>(screen.w) + 1),
      pairs_(static_cast<std::size_t>(screen.w) + 1), shownAs_(static_cast<std::size_t>(screen.h)) {
    if (palette.size() <= 16) {
        mixes_.resize((kShareWhole + 1) * kMixRow);
        for (int share = 0; share <= kShareWhole; ++share) {
            for (std::size_t pair = 0; pair < kMixRow; ++pair) {
                mixes_[static_cast<std::size_t>(share) * kMixRow + pair] =
                    MixPixels(colours_[pair & 15], colours_[pair >> 4], share);
            }
        }
    }
    for (auto& row : enlarged_) row.resize(static_cast<std::size_t>(std::max(picture.w, 0)));
}

PixelRect PictureScaler::Covering(const DrawnBox& box) const {
    const int left = std::max(box.left, 0);
    const int top = std::max(box.top, 0);
    const int right = std::min(box.right, screen_.w - 1);
    const int bottom = std::min(box.bottom, screen_.h - 1);
    if (left > right || top > bottom) return {};
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    const int x = columns_.firstShown[at(left)];
    const int y = rows_.firstShown[at(top)];
    return {x, y, std::max(columns_.endShown[at(right)] - x, 0), std::max(rows_.endShown[at(bottom)] - y, 0)};
}

const std::uint32_t* PictureScaler::EnlargedRow(std::span<const std::uint8_t> pixels, int y, int keep) {
    for (std::size_t slot = 0; slot < enlarged_.size(); ++slot) {
        if (enlargedRow_[slot] == y) return enlarged_[slot].data();
    }
    const std::size_t slot = enlargedRow_[0] == keep ? 1 : enlargedRow_[1] == keep ? 0 : 1 - lastUsed_;
    lastUsed_ = static_cast<int>(slot);
    enlargedRow_[slot] = y;
    std::uint32_t* out = enlarged_[slot].data();
    const auto w = static_cast<std::size_t>(screen_.w);
    const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * w;
    // The screen pixels the columns show, and after the last one a copy of it, which the last
    // window column, showing the last screen pixel alone, names as its second.
    const std::size_t from = fromX_;
    const std::size_t to = endX_;
    std::memcpy(sourceRow_.data() + from, row + from, to - from);
    sourceRow_[w] = row[w - 1];
    const ScaleAxis::Tap* taps = columns_.taps.data();
    const std::uint8_t* source = sourceRow_.data();
    if (!mixes_.empty()) {
        // Each screen pixel and the next as one colour pair, then one look-up a window pixel.
        std::uint8_t* __restrict pairs = pairs_.data();
        for (std::size_t x = from; x < to; ++x) {
            pairs[x] = static_cast<std::uint8_t>((source[x] & 15) | (source[x + 1] & 15) << 4);
        }
        EnlargeSixteen(taps, fromColumn_, endColumn_, pairs, mixes_.data(), out);
        return out;
    }
    std::uint32_t* words = rowColours_.data();
    for (std::size_t x = from; x < to; ++x) words[x] = colours_[source[x]];
    words[w] = colours_[source[w]];
    EnlargeWords(taps, fromColumn_, endColumn_, words, out);
    return out;
}

void PictureScaler::Draw(std::span<const std::uint8_t> pixels, const PixelRect& rect, std::uint8_t* picture,
                         int pitch) {
    if (rect.w <= 0 || rect.h <= 0) return;
    fromColumn_ = rect.x;
    endColumn_ = rect.x + rect.w;
    const auto w = static_cast<std::size_t>(screen_.w);
    fromX_ = columns_.taps[static_cast<std::size_t>(fromColumn_)].first;
    endX_ = std::min<std::size_t>(columns_.taps[static_cast<std::size_t>(endColumn_ - 1)].first + 2, w);
    enlargedRow_ = {-1, -1};
    // Screen rows equal to the one above, across the screen pixels the rectangle shows, are
    // shown as that one: each run of equal rows is enlarged once.
    const int last = screen_.h - 1;
    const int fromRow = rows_.taps[static_cast<std::size_t>(rect.y)].first;
    const int endRow =
        std::min(rows_.taps[static_cast<std::size_t>(rect.y + rect.h - 1)].first + 2, screen_.h);
    for (int y = fromRow; y < endRow; ++y) {
        const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * w;
        const bool same = y > fromRow && std::memcmp(row + fromX_, row - w + fromX_, endX_ - fromX_) == 0;
        shownAs_[static_cast<std::size_t>(y)] = same ? shownAs_[static_cast<std::size_t>(y - 1)] : y;
    }
    const auto rowBytes = static_cast<std::size_t>(rect.w) * 4;
    const auto rowAt = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(picture + static_cast<std::ptrdiff_t>(y) * pitch) + rect.x;
    };
    ScaleAxis::Tap above;
    int aboveSecond = -1;
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const ScaleAxis::Tap shown = rows_.taps[static_cast<std::size_t>(y)];
        ScaleAxis::Tap tap{static_cast<std::uint16_t>(shownAs_[shown.first]), shown.share};
        int second = shownAs_[static_cast<std::size_t>(std::min(shown.first + 1, last))];
        if (tap.share == kShareWhole || second == tap.first) {
            tap.share = kShareWhole;
            second = tap.first;
        }
        std::uint32_t* out = rowAt(y);
        // A window row that shows the same screen rows in the same shares as the one above is
        // a copy of it.
        const bool copy = y > rect.y && tap == above && second == aboveSecond;
        above = tap;
        aboveSecond = second;
        if (copy) {
            std::memcpy(out, rowAt(y - 1), rowBytes);
            continue;
        }
        const std::uint32_t* first = EnlargedRow(pixels, tap.first, -1);
        if (tap.share == kShareWhole) {
            std::memcpy(out, first + rect.x, rowBytes);
            continue;
        }
        MixRows(first + rect.x, EnlargedRow(pixels, second, tap.first) + rect.x, tap.share, out, rect.w);
    }
}

}  // namespace quadrake
