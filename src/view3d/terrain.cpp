#include "view3d/terrain.h"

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

// The grid's corners on the screen, each projected once per drawing of the terrain: its
// screen point in view-window units and, unless it lies far off the screen, its pixel.
struct Corner {
    float x;
    float y;
    std::optional<PixelPoint> pixel;
};

constexpr int kFirstX = gridXLo + 3;
constexpr int kLastX = gridXHi - 3;
constexpr int kFirstY = gridYLo + 3;
constexpr int kLastY = gridYHi - 3;
constexpr int kCornerRows = kLastY - kFirstY + 2;

class CornerTable {
public:
    explicit CornerTable(const Game& game) {
        for (int x = kFirstX; x <= kLastX + 1; ++x) {
            for (int y = kFirstY; y <= kLastY + 1; ++y) {
                const float fx = static_cast<float>(x);
                const float fy = static_cast<float>(y);
                const float z = game.heightMap(x, y);
                const float sx = ProjectCoord(fx, fy, z, ScreenAxis::X);
                const float sy = ProjectCoord(fx, fy, z, ScreenAxis::Y);
                At(x, y) = {sx, sy, game.screen.NearPixel(sx, sy)};
            }
        }
    }
    const Corner& operator()(int x, int y) const {
        return corners_[static_cast<std::size_t>((x - kFirstX) * kCornerRows + (y - kFirstY))];
    }

private:
    Corner& At(int x, int y) {
        return corners_[static_cast<std::size_t>((x - kFirstX) * kCornerRows + (y - kFirstY))];
    }
    std::array<Corner, static_cast<std::size_t>((kLastX - kFirstX + 2) * kCornerRows)> corners_{};
};

// The line between two corners, from their pixels when both have one.
void DrawEdge(Screen& screen, const Corner& a, const Corner& b, int colour) {
    if (a.pixel && b.pixel)
        screen.DrawLine(*a.pixel, *b.pixel, colour);
    else
        screen.DrawLine(a.x, a.y, b.x, b.y, colour);
}

// Cell (x, y) with the corners A (x, y), B (x + 1, y), C (x, y + 1) and D (x + 1, y + 1): its
// back and left edges, and the skirt down to height 0 at the front and the right of the field.
// Each grid edge belongs to one cell: a cell draws its back and left edges, its neighbours its
// front and right edges. The first row draws only its back edge, the last column no back edge;
// the row behind the first carries the front skirt, the last column the right skirt.
void DrawCell(Game& game, const CornerTable& corners, int x, int y, int colour) {
    const HeightMap& h = game.heightMap;
    Screen& screen = game.screen;
    const Corner& a = corners(x, y);
    const Corner& c = corners(x, y + 1);
    if (x < kLastX) DrawEdge(screen, c, corners(x + 1, y + 1), colour);
    if (y > kFirstY) DrawEdge(screen, a, c, colour);
    // Corners A and C brought down to height 0 (B at 0 lies level with A at 0).
    const float a0y = a.y - h(x, y);
    const float c0y = c.y - h(x, y + 1);
    if (y == kFirstY + 1) screen.DrawLine(a.x, a.y, a.x, a0y, colour);
    if (y == kFirstY + 1 && x < kLastX) screen.DrawLine(a.x, a0y, corners(x + 1, y).x, a0y, colour);
    if (x == kLastX) screen.DrawLine(c.x, c.y, c.x, c0y, colour);
    if (x == kLastX && y > kFirstY) screen.DrawLine(c.x, c0y, a.x, a0y, colour);
}

}  // namespace

void DrawTerrain(Game& game) {
    const CornerTable corners(game);
    const float numPlayers = game.settings.numPlayers;
    // The pads of players 1 and 2, and of players 3 and 4 when they play.
    std::array<PadCentre, MaxPlayers> pads{};
    const int padCount = numPlayers == 4 ? 4 : numPlayers > 2 ? 3 : 2;
    for (int p = 1; p <= padCount; ++p) pads[static_cast<std::size_t>(p - 1)] = PadCentreOf(game, p);
    for (int x = kFirstX; x <= kLastX; ++x) {
        for (int y = kFirstY; y <= kLastY; ++y) {
            // Each cell is drawn once, in the last of the colours the game draws it in: a cell on
            // an axis belongs to both quarters beside it and takes the later one's colour, a pad
            // is drawn over its quarter.
            int colour = ToInt(kGreen);
            if (x <= 0 && y >= 0) colour = ToInt(kCyan);
            if (x <= 0 && y <= 0) colour = ToInt(kRed);
            if (x >= 0 && y <= 0) colour = ToInt(kBlue);
            for (int p = 0; p < padCount; ++p)
                if (OnPad(game, x, y, pads[static_cast<std::size_t>(p)])) colour = ToInt(kPadGrey);
            DrawCell(game, corners, x, y, colour);
        }
    }
}

}  // namespace quadrake
