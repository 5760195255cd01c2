#include "view3d/terrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "view3d/projection.h"

namespace quadrake {

namespace {

// Colours of the four quarters around the origin, and of the pads under the players.
constexpr float kBlue = 1;
constexpr float kGreen = 2;
constexpr float kCyan = 3;
constexpr float kRed = 4;
constexpr float kPadGrey = 7;

// A player's node: where the player stands and the height of the grid there.
struct PadCentre {
    float x;
    float y;
    float height;
};

PadCentre PadCentreOf(const Game& game, int player) {
    const float xp = game.players.posX[player];
    const float yp = game.players.posY[player];
    return {xp, yp, game.heightMap(ToInt(xp), ToInt(yp))};
}

// Whether cell (x, y) belongs to the pad around a player's node, by the game's own measure of
// distance: the horizontal distance plus the square of the height difference, under 2. A cell 2
// or more away along either axis is farther than that whatever the heights, and is not measured.
bool OnPad(const Game& game, int x, int y, const PadCentre& pad) {
    const float dx = x - pad.x;
    const float dy = y - pad.y;
    if (!(std::fabs(dx) < 2 && std::fabs(dy) < 2)) return false;
    const float dh = game.heightMap(x, y) - pad.height;
    return std::sqrt(dx * dx + dy * dy) + dh * dh < 2;
}

constexpr int kFirstX = gridXLo + 3;
constexpr int kLastX = gridXHi - 3;
constexpr int kFirstY = gridYLo + 3;
constexpr int kLastY = gridYHi - 3;
constexpr int kCornerRows = kLastY - kFirstY + 2;
constexpr std::size_t kCorners = static_cast<std::size_t>((kLastX - kFirstX + 2) * kCornerRows);

// The grid's corners on the screen, each projected once per drawing of the terrain: its screen
// point in view-window units and, unless it lies far off the screen, its pixel.
class CornerTable {
public:
    explicit CornerTable(const Game& game) {
        for (int x = kFirstX; x <= kLastX + 1; ++x) {
            for (int y = kFirstY; y <= kLastY + 1; ++y) {
                const float fx = static_cast<float>(x);
                const float fy = static_cast<float>(y);
                const float z = game.heightMap(x, y);
                points_[Index(x, y)] = {ProjectCoord(fx, fy, z, ScreenAxis::X),
                                        ProjectCoord(fx, fy, z, ScreenAxis::Y)};
            }
        }
        game.screen.NearPixels(points_, pixels_);
    }
    const ScreenPoint& Point(int x, int y) const { return points_[Index(x, y)]; }
    const std::optional<PixelPoint>& Pixel(int x, int y) const { return pixels_[Index(x, y)]; }

private:
    static std::size_t Index(int x, int y) {
        return static_cast<std::size_t>((x - kFirstX) * kCornerRows + (y - kFirstY));
    }
    std::array<ScreenPoint, kCorners> points_{};
    std::array<std::optional<PixelPoint>, kCorners> pixels_{};
};

// The line between corners (xa, ya) and (xb, yb), from their pixels when both have one.
inline void DrawEdge(Screen& screen, Screen::PixelLines& lines, const CornerTable& corners, int xa, int ya, int xb,
                     int yb, int colour) {
    const auto& a = corners.Pixel(xa, ya);
    const auto& b = corners.Pixel(xb, yb);
    if (a && b) {
        lines.Draw(*a, *b, colour);
    } else {
        const ScreenPoint& pa = corners.Point(xa, ya);
        const ScreenPoint& pb = corners.Point(xb, yb);
        screen.DrawLine(pa.x, pa.y, pb.x, pb.y, colour);
    }
}

// Cell (x, y) with the corners A (x, y), B (x + 1, y), C (x, y + 1) and D (x + 1, y + 1): its
// back and left edges, and the skirt down to height 0 at the front and the right of the field.
// Each grid edge belongs to one cell: a cell draws its back and left edges, its neighbours its
// front and right edges. The first row draws only its back edge, the last column no back edge;
// the row behind the first carries the front skirt, the last column the right skirt.
void DrawCell(Game& game, Screen::PixelLines& lines, const CornerTable& corners, int x, int y, int colour) {
    const HeightMap& h = game.heightMap;
    Screen& screen = game.screen;
    if (x < kLastX) DrawEdge(screen, lines, corners, x, y + 1, x + 1, y + 1, colour);
    if (y > kFirstY) DrawEdge(screen, lines, corners, x, y, x, y + 1, colour);
    if (y != kFirstY + 1 && x != kLastX) return;
    // Corners A and C brought down to height 0 (B at 0 lies level with A at 0).
    const ScreenPoint& a = corners.Point(x, y);
    const ScreenPoint& c = corners.Point(x, y + 1);
    const float a0y = a.y - h(x, y);
    const float c0y = c.y - h(x, y + 1);
    if (y == kFirstY + 1) screen.DrawLine(a.x, a.y, a.x, a0y, colour);
    if (y == kFirstY + 1 && x < kLastX) screen.DrawLine(a.x, a0y, corners.Point(x + 1, y).x, a0y, colour);
    if (x == kLastX) screen.DrawLine(c.x, c.y, c.x, c0y, colour);
    if (x == kLastX && y > kFirstY) screen.DrawLine(c.x, c0y, a.x, a0y, colour);
}

// The colour of every cell, in the last of the colours the game draws it in: a cell on an axis
// belongs to both quarters beside it and takes the later one's colour, a pad is drawn over its
// quarter. Only the cells near a pad's node are measured for it.
class CellColours {
public:
    explicit CellColours(const Game& game) {
        for (int x = kFirstX; x <= kLastX; ++x) {
            for (int y = kFirstY; y <= kLastY; ++y) {
                int colour = ToInt(kGreen);
                if (x <= 0 && y >= 0) colour = ToInt(kCyan);
                if (x <= 0 && y <= 0) colour = ToInt(kRed);
                if (x >= 0 && y <= 0) colour = ToInt(kBlue);
                At(x, y) = colour;
            }
        }
        // The pads of players 1 and 2, and of players 3 and 4 when they play.
        const float numPlayers = game.settings.numPlayers;
        const int padCount = numPlayers == 4 ? 4 : numPlayers > 2 ? 3 : 2;
        for (int p = 1; p <= padCount; ++p) {
            const PadCentre pad = PadCentreOf(game, p);
            // Every cell within 2 of the node along both axes; none for a node that is not a
            // number or lies far beyond the grid.
            if (!(std::fabs(pad.x) < kFar && std::fabs(pad.y) < kFar)) continue;
            const int nodeX = static_cast<int>(std::floor(pad.x));
            const int nodeY = static_cast<int>(std::floor(pad.y));
            for (int x = std::max(nodeX - 2, kFirstX); x <= std::min(nodeX + 2, kLastX); ++x)
                for (int y = std::max(nodeY - 2, kFirstY); y <= std::min(nodeY + 2, kLastY); ++y)
                    if (OnPad(game, x, y, pad)) At(x, y) = ToInt(kPadGrey);
        }
    }
    int operator()(int x, int y) const { return colours_[Index(x, y)]; }

private:
    static constexpr float kFar = 1 << 20;
    static constexpr int kRows = kLastY - kFirstY + 1;
    static std::size_t Index(int x, int y) {
        return static_cast<std::size_t>((x - kFirstX) * kRows + (y - kFirstY));
    }
    int& At(int x, int y) { return colours_[Index(x, y)]; }
    std::array<int, static_cast<std::size_t>((kLastX - kFirstX + 1) * kRows)> colours_{};
};

}  // namespace

void DrawTerrain(Game& game) {
    const CornerTable corners(game);
    const CellColours colours(game);
    Screen::PixelLines lines(game.screen);
    for (int x = kFirstX; x <= kLastX; ++x)
        for (int y = kFirstY; y <= kLastY; ++y) DrawCell(game, lines, corners, x, y, colours(x, y));
}

}  // namespace quadrake
