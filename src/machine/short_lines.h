#pragma once
// The shapes of the short lines: for a line from a pixel to one at most kShortLineSteps columns
// and rows away, the screen offsets of its pixels from the first, as the line stepper sets them
// (RasterLine's pixels). Each shape holds kShortLineSteps + 1 offsets; a line of fewer steps
// repeats its end pixel in the places it has left over, so that a short line is drawn by one of
// a few fixed runs of stores, with no loop whose end depends on its length.

#include <array>
#include <cstddef>
#include <cstdint>

namespace quadrake {

inline constexpr int kShortLineSteps = 12;
inline constexpr int kShortLineSpan = 2 * kShortLineSteps + 1;  // -12 to 12 columns (rows)

using ShortLineShape = std::array<std::int16_t, kShortLineSteps + 1>;
// By row difference, then column difference, each plus kShortLineSteps.
using ShortLineShapes = std::array<std::array<ShortLineShape, kShortLineSpan>, kShortLineSpan>;

// A line of at most kShorterLineSteps steps (most of the terrain's left edges) has all its pixels
// in the first kShorterLineSteps + 1 places of its shape, and is drawn by that shorter run alone.
inline constexpr int kShorterLineSteps = 8;

// The shapes on screens 320 and 640 pixels wide (the menu's and the battle's modes).
extern const ShortLineShapes kMenuLineShapes;
extern const ShortLineShapes kBattleLineShapes;

// A flat short line, whose pixels lie along every row it crosses in runs of two or more (the
// terrain's back edges), is also drawn by a fixed run of two-pixel stores, about half as many:
// the offsets from its first pixel of the left pixels of pairs of neighbours that together cover
// its pixels, the last pair repeated in the places left over. Not paired: the other lines, and
// those that need more pairs than there are places.
inline constexpr int kShortLinePairs = 7;
struct ShortLinePairs {
    bool paired = false;
    std::array<std::int16_t, kShortLinePairs> lefts{};
};
using ShortLinePairShapes = std::array<std::array<ShortLinePairs, kShortLineSpan>, kShortLineSpan>;
extern const ShortLinePairShapes kMenuLinePairs;
extern const ShortLinePairShapes kBattleLinePairs;

// Whether a line of dx columns and dy rows is short.
constexpr bool IsShortLine(int dx, int dy) {
    return static_cast<unsigned>(dx + kShortLineSteps) < static_cast<unsigned>(kShortLineSpan) &&
           static_cast<unsigned>(dy + kShortLineSteps) < static_cast<unsigned>(kShortLineSpan);
}

}  // namespace quadrake
