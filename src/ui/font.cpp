#include "ui/font.h"

#include <cstdint>

namespace quadrake {

namespace {

constexpr int kGlyphRows = 8;
constexpr int kCellWidth = 5;
constexpr int kShadowColour = 0;

// The font is looked for in the current directory, then beside the program, so that a player
// who starts the game from another folder still sees the menu text.
bool OpenFontFile(Game& game, const std::string& name) {
    for (const std::string& path : {name, (game.programDir / name).string()}) {
        try {
            game.services.OpenInputFile(path);
            return true;
        } catch (const DataFileError&) {
        }
    }
    return false;
}

// Plots one row byte: its high nibble on line lineY, its low nibble on the line above.
void PlotRowByte(Screen& screen, int rowByte, int left, int lineY, int colour) {
    for (int half = 0; half < 2; ++half) {
        const int bits = half == 0 ? rowByte >> 4 : rowByte;
        for (int k = 0; k < 4; ++k) {
            if ((bits >> (3 - k)) & 1)
                screen.PlotPoint(static_cast<float>(left + k), static_cast<float>(lineY - half), colour);
        }
    }
}

}  // namespace

void ReadFontFile(Game& game, const std::string& name) {
    if (!OpenFontFile(game, name)) return;
    // A file that ends early (or holds the byte 26) leaves the glyphs read so far, and blank
    // cells for the rest.
    try {
        for (int code = kFirstGlyph; code <= kLastGlyph; ++code) {
            for (int row = 1; row <= kGlyphRows; ++row)
                game.glyphs[code][row] = static_cast<std::int16_t>(game.services.ReadInputByte());
        }
    } catch (const DataFileError&) {
    }
    game.services.CloseInputFile();
}

void DrawFontText(Game& game, std::string_view text, int x, int y, int colour, TextStyle textStyle) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int code = static_cast<unsigned char>(text[i]);
        // The blank, and any code without a glyph, is an empty cell.
        if (code < kFirstGlyph || code > kLastGlyph) continue;
        const int left = x + kCellWidth * static_cast<int>(i);
        // Shadow and main pass alternate row by row; a later shadow never reaches a pixel an
        // earlier main pass drew, and a later main pass draws over an earlier shadow.
        for (int row = 1; row <= kGlyphRows; ++row) {
            const int rowByte = game.glyphs[code][row];
            if (textStyle == TextStyle::Shadow) {
                PlotRowByte(game.screen, rowByte, left + 1, y + row + 1, kShadowColour);
            }
            PlotRowByte(game.screen, rowByte, left, y + row, colour);
        }
    }
}

}  // namespace quadrake
