#pragma once

#include <string>
#include <string_view>

#include "state/game.h"

namespace quadrake {

// Fills the GlyphTable from the font file, looked for in the current directory first and then
// beside the program; any read error ends the loading quietly with the glyphs read so far.
void ReadFontFile(Game& game, const std::string& name);
void DrawFontText(Game& game, std::string_view text, int x, int y, int colour, int textStyle);

}  // namespace quadrake
