/*
 * Draws the menu page for the missile trace and the erosion, and applies the clicks on it.
 * GeologyPage paints onto the panel that RedrawMenu has just filled and registers the clickable
 * areas; the menu loop later passes a clicked id to GeologyPageClick. A trace change asks for a
 * full redraw, while an erosion step rewrites its number in place. Grid size, hill height and
 * landscape are only displayed.
 */
#include "menus/geology_page.h"

#include <string_view>

#include "state/setting_ranges.h"
#include "ui/buttons.h"

namespace quadrake {

namespace {

// Page ids start at 7 because the tabs hold 1 to 6, and the menu loop sends ids from 7 up to the
// page shown.
constexpr int kTraceOnId = 7;
constexpr int kTraceOffId = 8;
constexpr int kErosionUpId = 9;
constexpr int kErosionDownId = 10;

// The shown percentage is the part of the height that each smoothing pass takes away.
Readout ErosionReadout(const Game& game) {
    // The setting holds the share of height that is kept, so it is turned round for display: a
    // factor of 1 reads 0%.
    const float percent = static_cast<float>(ToInt((1 - game.settings.erosionFactor) * 100));
    return {NumberText(percent) + "%", 198, 72};
}

void DrawTraceSwitch(Game& game) {
    const bool on = game.settings.trace == Trace::On;
    DrawPageText(game, "ON", 185, 65, on ? kChosenColour : kUnchosenColour);
    DrawPageText(game, "/", 208, 65, 8);
    DrawPageText(game, "OFF", 225, 65, on ? kUnchosenColour : kChosenColour);
}

// The three landscape words end in the same column, 223; other values show nothing.
void DrawLandscape(Game& game) {
    const float landscape = game.settings.landscape;
    if (landscape == 1) DrawPageText(game, "ROUGH", 200, 109, kReadOnlyColour);
    if (landscape == 5) DrawPageText(game, "HILLY", 200, 109, kReadOnlyColour);
    if (landscape == 8) DrawPageText(game, "SMOOTH", 195, 109, kReadOnlyColour);
}

// Choosing the state already set changes nothing and skips the redraw. A real change needs one,
// since both words swap colours.
PageOutcome SwitchTrace(Game& game, Trace trace) {
    if (game.settings.trace == trace) return PageOutcome::Handled;
    game.settings.trace = trace;
    return PageOutcome::Redraw;
}

}  // namespace

void GeologyPage(Game& game) {
    DrawPageHeading(game, "GEOLOGY");
    DrawPageText(game, "TRACE:", kLabelX, 65, kLabelColour);
    DrawTraceSwitch(game);
    // The areas start one pixel left of and above their words, and share their ids with the cases
    // in GeologyPageClick.
    RegisterHitArea(game, 184, 64, 194, 70, kTraceOnId);
    RegisterHitArea(game, 224, 64, 239, 70, kTraceOffId);

    DrawPageText(game, "EROSION:", kLabelX, 72, kLabelColour);
    const Readout erosion = ErosionReadout(game);
    DrawPageText(game, erosion.text, erosion.x, erosion.y, kValueColour);
    StepArrow(game, 225, 72, ArrowDirection::Up, kErosionUpId);
    StepArrow(game, 235, 72, ArrowDirection::Down, kErosionDownId);

    DrawPageText(game, "UNEDITABLE", kLabelX, 85, kSectionColour);
    DrawPageText(game, "GRID SIZE:", kLabelX, 95, kLabelColour);
    // Each size is the plain difference of its bounds, with no one added: bounds 0 and 20 would
    // read 20.
    const std::string gridSize = NumberText(static_cast<float>(gridXHi - gridXLo)) + "x" +
                                 NumberText(static_cast<float>(gridYHi - gridYLo));
    DrawPageText(game, gridSize, 200, 95, kReadOnlyColour);
    DrawPageText(game, "HILL HEIGHT:", kLabelX, 102, kLabelColour);
    DrawPageText(game, NumberText(game.settings.hillHeight), 220, 102, kReadOnlyColour);
    DrawPageText(game, "LANDSCAPE:", kLabelX, 109, kLabelColour);
    DrawLandscape(game);
}

PageOutcome GeologyPageClick(Game& game, int id) {
    switch (id) {
    case kTraceOnId: return SwitchTrace(game, Trace::On);
    case kTraceOffId: return SwitchTrace(game, Trace::Off);
    case kErosionUpId:
        // More erosion is a smaller factor, down to kLeastErosionFactor (20%); the test stands a
        // little above it, as the factor's steps are rounded.
        if (game.settings.erosionFactor > 0.80001f) {
            // Stepping in hundredths moves the readout by one percent: 0.9 becomes 90, then 89,
            // then 0.89.
            UpdateValueInPlace(game, ErosionReadout, [](GameSettings& settings) {
                settings.erosionFactor = (settings.erosionFactor * 100 - 1) / 100;
            });
        }
        // At the limit the click still counts as handled, with nothing changed or redrawn.
        return PageOutcome::Handled;
    case kErosionDownId:
        if (game.settings.erosionFactor < kMostErosionFactor) {
            UpdateValueInPlace(game, ErosionReadout, [](GameSettings& settings) {
                settings.erosionFactor = (settings.erosionFactor * 100 + 1) / 100;
            });
        }
        return PageOutcome::Handled;
    default: return PageOutcome::NotHandled;
    }
}

}  // namespace quadrake
