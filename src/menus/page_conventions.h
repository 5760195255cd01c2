#pragma once
// What the four menu pages share: their colours and fixed positions, the step arrow, the
// rewriting of a value in place, and what a page's click handler tells the menu.

#include <functional>
#include <string>
#include <string_view>

#include "state/game.h"

namespace quadrake {

// Palette indices of the menu pages, drawn on the grey page panel.
inline constexpr int kPanelColour = 7;
inline constexpr int kTitleColour = 114;
inline constexpr int kSectionColour = 122;
inline constexpr int kLabelColour = 34;
inline constexpr int kValueColour = 34;
inline constexpr int kChosenColour = 14;
inline constexpr int kUnchosenColour = 78;
inline constexpr int kReadOnlyColour = 4;
inline constexpr int kArrowColour = 55;

// The label column of every page.
inline constexpr int kLabelX = 140;

// What a page's click handler did with an id.
enum class PageOutcome {
    Handled,     // the id is the page's own; whatever it changed is already redrawn
    Redraw,      // a setting changed and the whole menu must be drawn again
    NotHandled,  // the id means nothing on this page
};

enum class ArrowDirection { Up, Down };

// Page text: the game's font without shadow. Reads glyphs; uses screen.
void DrawPageText(Game& game, std::string_view text, int x, int y, int colour);
// The page title and the "EDITABLE" heading below it. Reads glyphs; uses screen.
void DrawPageHeading(Game& game, std::string_view title);

// A 3 by 5 pixel arrow with its tip at the top (up) or the bottom (down), and a 7 by 7 hit area
// centred on its shaft. Writes buttons (the rectangle, the plain and step arrow marks of id),
// ButtonCount; uses screen.
void StepArrow(Game& game, int x, int top, ArrowDirection direction, int id);

// A number as the pages show it: the FormatNumber text without its leading blank.
std::string NumberText(float value);

// A value's text and where it stands; the place may depend on the text (right-aligned numbers).
struct Readout {
    std::string text;
    int x = 0;
    int y = 0;
};
using ReadoutOf = Readout (*)(const Game& game);

// Rewrites a value that changes by a step: the old text is drawn again in the panel colour,
// which takes exactly its pixels off the panel, then the setting changes and the new text is
// drawn where the new text belongs. Reads glyphs and what readout reads; writes the settings
// that change changes. Uses screen.
void UpdateValueInPlace(Game& game, ReadoutOf readout, const std::function<void(GameSettings&)>& change);

}  // namespace quadrake
