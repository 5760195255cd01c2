/*
 * Draws the fixed list of control hints, each line at its own place.
 */
#include "extras/controls_help.h"

#include "ui/font.h"

namespace quadrake {

void DrawControlsHelp(Game& game) {
    for (const HelpLine& line : kControlsHelp)
        DrawFontText(game, line.text, line.x, line.y, line.colour, TextStyle::Plain);
}

}  // namespace quadrake
