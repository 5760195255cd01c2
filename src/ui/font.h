#pragma once
// The menus' bitmap font: the font file read into the GlyphTable, and text drawn with it.

#include <string>
#include <string_view>

#include "state/game.h"

namespace quadrake {

// The menu font's file, which start-up reads and the program looks for when it is installed.
inline constexpr const char* kMenuFontFile = "quadrake.fod";

// Fills the GlyphTable from the font file, looked for in the current directory first and then
// beside the program; any read error ends the loading quietly with the glyphs read so far.
// Reads programDir; writes glyphs. Uses services.
void ReadFontFile(Game& game, const std::string& name);

// Whether DrawFontText gives the text a shadow, by the game's text style numbers.
enum class TextStyle {
    Plain = 0,   // the pages, their values and read-outs
    Shadow = 1,  // black, one pixel down and right: the buttons and the results screen
};

// Text from column x and line y on, one character every 5 pixels. Reads glyphs; uses screen.
void DrawFontText(Game& game, std::string_view text, int x, int y, int colour, TextStyle textStyle);

}  // namespace quadrake
