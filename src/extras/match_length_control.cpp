/*
 * Draws the match length with its two arrows and turns a click on either into a step of one, kept
 * between kShortestMatch and kLongestMatch.
 */
#include "extras/match_length_control.h"

#include "state/setting_ranges.h"

namespace quadrake {

namespace {

constexpr int kRowY = 148;
constexpr int kLongerId = 25;
constexpr int kShorterId = 26;

// Used both for the first drawing and for the rewriting in place, so that the two agree on text
// and position.
Readout MatchLengthReadout(const Game& game) {
    return {NumberText(static_cast<float>(game.extras.matchLength)), 200, kRowY};
}

void StepMatchLength(Game& game, int step) {
    const int length = game.extras.matchLength + step;
    // A step past either end changes and redraws nothing, yet MatchLengthClick still reports the
    // click as Handled, because the id is this control's own.
    if (length < kShortestMatch || length > kLongestMatch) return;
    // The match length is no GameSettings field: the change reaches it through the game.
    UpdateValueInPlace(game, MatchLengthReadout,
                       [&game, length](GameSettings&) { game.extras.matchLength = length; });
}

}  // namespace

void MatchLengthControl(Game& game) {
    DrawPageText(game, "BATTLES:", kLabelX, kRowY, kLabelColour);
    const Readout length = MatchLengthReadout(game);
    DrawPageText(game, length.text, length.x, length.y, kValueColour);
    StepArrow(game, 215, kRowY, ArrowDirection::Up, kLongerId);
    StepArrow(game, 225, kRowY, ArrowDirection::Down, kShorterId);
}

PageOutcome MatchLengthClick(Game& game, int id) {
    switch (id) {
    case kLongerId: StepMatchLength(game, 1); return PageOutcome::Handled;
    case kShorterId: StepMatchLength(game, -1); return PageOutcome::Handled;
    default: return PageOutcome::NotHandled;
    }
}

}  // namespace quadrake
