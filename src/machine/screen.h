#pragma once
// The in-memory PC graphics screen: the current mode's indexed pixels and palette, the world
// window, the text cursor, and every drawing and text operation the game uses. Whatever shows
// the screen (the window or the headless player) only reads it; the window also takes the box
// of what was drawn since its last frame, so as to show that part alone.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "machine/geometry.h"
#include "machine/palette.h"

namespace quadrake {

// The two modes the game uses: 13 is 320x200 in 256 colours (menus), 12 is 640x480 in 16
// colours (the battle).
inline constexpr int kMenuMode = 13;
inline constexpr int kBattleMode = 12;

// Screen pixels from (left, top) to (right, bottom), both included; empty when right < left.
struct DrawnBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool Empty() const { return right < left || bottom < top; }
    bool operator==(const DrawnBox&) const = default;
};

class Screen {
public:
    Screen();  // mode 13, cleared, no world window

    // Switches mode, clears to colour 0 and removes the world window.
    void SetScreenMode(int mode);
    // From now on world (x1, y1)-(x2, y2) spans the whole screen; with yDown the smaller y is at
    // the top, otherwise at the bottom.
    void SetWorldWindow(float x1, float y1, float x2, float y2, bool yDown);
    void ClearScreen();

    // Drawing in world coordinates; everything is clipped at the screen's edge.
    void DrawLine(float x1, float y1, float x2, float y2, int colour);

    // A world point mapped to its pixel once, for drawings that join the same points by many
    // lines: DrawLine between two such points sets the same pixels as DrawLine between the world
    // points. A point that is not a number or lies far off the screen has no pixel.
    std::optional<PixelPoint> NearPixel(float x, float y) const;
    void DrawLine(PixelPoint a, PixelPoint b, int colour);
    void DrawBox(float x1, float y1, float x2, float y2, int colour);
    void FillBox(float x1, float y1, float x2, float y2, int colour);
    void PlotPoint(float x, float y, int colour);
    // The radius is in world x units; the circle is round in pixels.
    void DrawCircle(float x, float y, float radius, int colour);
    // Fills the 4-connected region around (x, y) of pixels not of borderColour.
    void FloodFill(float x, float y, int paintColour, int borderColour);

    // Copies the rectangle with corners (x1, y1) and (x2, y2), both included, into buffer. The
    // part of the rectangle off the screen is left out, and RestoreBlock leaves it out the same
    // way. A block that does not fit the buffer is refused: the buffer then holds an empty block.
    void SaveBlock(float x1, float y1, float x2, float y2, std::span<std::uint16_t> buffer);
    // Puts a saved block back with its corner of smaller world x and smaller world y at (x, y).
    void RestoreBlock(float x, float y, std::span<const std::uint16_t> buffer);

    // Text in character cells, rows and columns from 1: 8x16 cells in mode 12, 8x8 in mode 13.
    void SetTextCursor(int row, int column);
    // White on black, each cell drawn whole; the cursor moves past the text, and with endLine
    // to column 1 of the next row.
    void PrintText(std::string_view text, bool endLine);
    // The FormatNumber text of the value and one blank, without ending the line.
    void PrintNumber(float value);

    int Mode() const { return mode_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int TextRow() const { return textRow_; }
    int TextColumn() const { return textColumn_; }
    std::uint8_t Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
    // Row-major colour numbers, Width() x Height().
    std::span<const std::uint8_t> Pixels() const { return pixels_; }
    // The current mode's palette: 16 entries in mode 12, 256 in mode 13.
    std::span<const VgaColour> Palette() const;
    // Changes whenever the picture may have changed, so that a host presents only new frames.
    std::uint64_t Revision() const { return revision_; }
    // The box of every pixel drawn on since the last call (a little more where a drawing is cut
    // at the screen's edge or fills a region), and an empty box from then on.
    DrawnBox TakeDrawnBox();

private:
    struct WorldWindow {
        bool set = false;
        float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        bool yDown = false;
    };

    // The pixel position of a world coordinate, before rounding.
    double MapX(float x) const;
    double MapY(float y) const;
    // The pixel of a world point; none for a point that is not a number.
    std::optional<PixelPoint> ToPixel(float x, float y) const;
    // A colour number reduced to the colours of the current mode.
    std::uint8_t ModeColour(int colour) const;
    // Grows the drawn box by the pixels between (x1, y1) and (x2, y2), both included, in either
    // order, as far as they are on the screen. One call a drawing, never one a pixel.
    void MarkDrawn(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
        const auto left = static_cast<int>(std::max<std::int64_t>(std::min(x1, x2), 0));
        const auto right = static_cast<int>(std::min<std::int64_t>(std::max(x1, x2), width_ - 1));
        const auto top = static_cast<int>(std::max<std::int64_t>(std::min(y1, y2), 0));
        const auto bottom = static_cast<int>(std::min<std::int64_t>(std::max(y1, y2), height_ - 1));
        if (left > right || top > bottom) return;
        drawn_ = {std::min(drawn_.left, left), std::min(drawn_.top, top), std::max(drawn_.right, right),
                  std::max(drawn_.bottom, bottom)};
    }
    void MarkWholeScreen();
    void SetPixel(std::int64_t x, std::int64_t y, std::uint8_t colour);
    void HorizontalSpan(int y, int x1, int x2, std::uint8_t colour);
    void VerticalSpan(int x, int y1, int y2, std::uint8_t colour);
    void RasterLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::uint8_t colour);
    int TextRows() const;
    int TextColumns() const;
    int CellHeight() const;
    // Draws the character cell at the text cursor, if the cursor is on the text grid.
    void DrawCell(unsigned char code);

    int mode_ = kMenuMode;
    int width_ = 320;
    int height_ = 200;
    std::vector<std::uint8_t> pixels_;
    WorldWindow window_;
    int textRow_ = 1;
    int textColumn_ = 1;
    std::uint64_t revision_ = 0;
    // Nothing drawn: a box that any drawing's box replaces as it grows it.
    static constexpr DrawnBox kNothingDrawn{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                                            std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
    DrawnBox drawn_ = kNothingDrawn;
};

}  // namespace quadrake
