#pragma once
// The controls of extras mode, listed on the about page under the classic lines.

#include <array>
#include <string_view>

#include "state/game.h"

namespace quadrake {

// One line of the list, in menu pixels as the about page places its texts.
struct HelpLine {
    std::string_view text;
    int x;
    int y;
    int colour;
};

// A heading as the page's "UPDATES:", then one entry a line, every line 7 pixels below the last,
// the last ending above the bottom of the page panel.
inline constexpr std::array<HelpLine, 7> kControlsHelp{{
    {"CONTROLS:", 135, 106, 15},
    {". MENUS: CLICK; ARROWS REPEAT", 140, 113, 4},
    {". ENTER: START; OK ON RESULTS", 140, 120, 4},
    {". ARROWS AIM; SHIFT: 10 STEPS", 140, 127, 4},
    {". POWER: PGUP/PGDN 1, +/- 0.1", 140, 134, 4},
    {". FIRE: CLICK, SPACE, ENTER", 140, 141, 4},
    {". ESC: LEAVE THE BATTLE", 140, 148, 4},
}};

// The list on the about page. Reads glyphs; uses screen.
void DrawControlsHelp(Game& game);

}  // namespace quadrake
