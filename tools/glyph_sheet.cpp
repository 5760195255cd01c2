// Draws the sheet of the menu font with the game's own text drawing: every character of the font
// in code order, then the letters and digits that a small font makes easy to mix up, side by
// side, and a few words as the menus and the results screen show them.
//
//     glyph_sheet FONT OUTPUT.png
//
// writes an RGB PNG of the sheet, each pixel enlarged 5 times across and 6 times down: the shape
// the menu's pixels have in the default window, where 320x200 fills a 4:3 picture.

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "menus/page_conventions.h"
#include "state/game.h"
#include "ui/font.h"

namespace {

using namespace quadrake;

constexpr int kMargin = 6;
constexpr int kGlyphsPerRow = 18;
constexpr int kGlyphPitchX = 8;
constexpr int kGlyphPitchY = 12;
constexpr int kTextLinePitch = 11;
constexpr int kCellWidth = 5;  // the pitch of the game's text
constexpr int kScaleX = 5;
constexpr int kScaleY = 6;
constexpr int kWhite = 15;

constexpr int kGlyphRows = (kLastGlyph - kFirstGlyph + kGlyphsPerRow) / kGlyphsPerRow;
constexpr int kSamplesTop = kMargin + kGlyphRows * kGlyphPitchY + 4;

struct Sample {
    const char* text;
    int colour;
    TextStyle textStyle;
};

// The pairs first, then page text, then the shadowed text of the buttons and the results.
constexpr Sample kSamples[] = {
    {"M W N H  O 0  1 I  5 S  8 B", kSectionColour, TextStyle::Plain},
    {"PLAYER MISSILE COLOUR: 1 2 3 4", kLabelColour, TextStyle::Plain},
    {"HUMAN  RELEASED: 29/11/00", kReadOnlyColour, TextStyle::Plain},
    {"WINNER  PLAYER 2  RESULTS:", kWhite, TextStyle::Shadow},
};

constexpr int SheetWidth() {
    int widest = kGlyphsPerRow * kGlyphPitchX;
    for (const Sample& sample : kSamples)
        widest = std::max(widest, kCellWidth * static_cast<int>(std::char_traits<char>::length(sample.text)));
    return 2 * kMargin + widest;
}
constexpr int kSheetWidth = SheetWidth();
constexpr int kSheetHeight = kSamplesTop + static_cast<int>(std::size(kSamples)) * kTextLinePitch + kMargin;

void DrawSheet(Game& game) {
    game.screen.FillBox(0, 0, kSheetWidth - 1, kSheetHeight - 1, kPanelColour);
    for (int code = kFirstGlyph; code <= kLastGlyph; ++code) {
        const int index = code - kFirstGlyph;
        DrawFontText(game, std::string(1, static_cast<char>(code)),
                     kMargin + kGlyphPitchX * (index % kGlyphsPerRow),
                     kMargin + kGlyphPitchY * (index / kGlyphsPerRow), kTitleColour, TextStyle::Plain);
    }
    int y = kSamplesTop;
    for (const Sample& sample : kSamples) {
        DrawFontText(game, sample.text, kMargin, y, sample.colour, sample.textStyle);
        y += kTextLinePitch;
    }
}

// The top left of the screen in the palette's colours, enlarged.
std::vector<std::uint8_t> EnlargedRgb(const Screen& screen) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(kSheetWidth * kScaleX * kSheetHeight * kScaleY * 3));
    for (int y = 0; y < kSheetHeight * kScaleY; ++y) {
        for (int x = 0; x < kSheetWidth * kScaleX; ++x) {
            const VgaColour c = screen.Palette()[screen.Pixel(x / kScaleX, y / kScaleY)];
            rgb.push_back(DacTo8Bit(c.r));
            rgb.push_back(DacTo8Bit(c.g));
            rgb.push_back(DacTo8Bit(c.b));
        }
    }
    return rgb;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: glyph_sheet FONT OUTPUT.png\n");
        return 2;
    }
    // Loading the font and drawing text never poll or pause: the machine needs no host.
    Machine machine(0);
    const auto game = std::make_unique<Game>(machine);
    ReadFontFile(*game, argv[1]);
    // A font that did not load would give a sheet of empty cells.
    if (game->glyphs['A'] == GlyphTable::value_type{}) {
        std::fprintf(stderr, "glyph_sheet: %s: no menu font\n", argv[1]);
        return 1;
    }
    DrawSheet(*game);
    const std::vector<std::uint8_t> rgb = EnlargedRgb(machine.screen);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(kSheetWidth * kScaleX);
    image.height = static_cast<png_uint_32>(kSheetHeight * kScaleY);
    image.format = PNG_FORMAT_RGB;
    if (png_image_write_to_file(&image, argv[2], 0, rgb.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "glyph_sheet: %s: %s\n", argv[2], image.message);
        return 1;
    }
    return 0;
}
