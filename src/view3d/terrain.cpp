#include "view3d/terrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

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
constexpr int kCornerColumns = kLastX - kFirstX + 2;
constexpr int kCornerRows = kLastY - kFirstY + 2;

// The points the terrain joins by lines, each projected once per drawing: the grid's corners,
// then the feet of the skirts (corners brought down to height 0): the row behind the first, each
// foot with the point level with it under the next corner (B at 0 lies level with A at 0), and
// the last column. With room for their pixels.
class TerrainPoints {
public:
    explicit TerrainPoints(const Game& game) {
        const HeightMap& h = game.heightMap;
        for (int x = kFirstX; x <= kLastX + 1; ++x) {
            for (int y = kFirstY; y <= kLastY + 1; ++y) {
                const float fx = static_cast<float>(x);
                const float fy = static_cast<float>(y);
                const float z = h(x, y);
                points_[Corner(x, y)] = {ProjectCoord(fx, fy, z, ScreenAxis::X),
                                         ProjectCoord(fx, fy, z, ScreenAxis::Y)};
            }
        }
        for (int x = kFirstX; x <= kLastX; ++x) {
            const ScreenPoint& a = points_[Corner(x, kFirstY + 1)];
            const float footY = a.y - h(x, kFirstY + 1);
            points_[FrontFoot(x)] = {a.x, footY};
            points_[FrontFootAhead(x)] = {points_[Corner(x + 1, kFirstY + 1)].x, footY};
        }
        for (int y = kFirstY; y <= kLastY + 1; ++y) {
            const ScreenPoint& c = points_[Corner(kLastX, y)];
            points_[RightFoot(y)] = {c.x, c.y - h(kLastX, y)};
        }
    }

    static std::size_t Corner(int x, int y) {
        return static_cast<std::size_t>((x - kFirstX) * kCornerRows + (y - kFirstY));
    }
    static std::size_t FrontFoot(int x) { return kFrontFeet + static_cast<std::size_t>(x - kFirstX); }
    static std::size_t FrontFootAhead(int x) {
        return kFrontFeetAhead + static_cast<std::size_t>(x - kFirstX);
    }
    static std::size_t RightFoot(int y) { return kRightFeet + static_cast<std::size_t>(y - kFirstY); }

    Screen::PointLines Lines(Screen& screen) { return {screen, points_, pixels_}; }

private:
    static constexpr std::size_t kCells = static_cast<std::size_t>(kLastX - kFirstX + 1);
    static constexpr std::size_t kFrontFeet = static_cast<std::size_t>(kCornerColumns * kCornerRows);
    static constexpr std::size_t kFrontFeetAhead = kFrontFeet + kCells;
    static constexpr std::size_t kRightFeet = kFrontFeetAhead + kCells;
    static constexpr std::size_t kPoints = kRightFeet + static_cast<std::size_t>(kCornerRows);
    std::array<ScreenPoint, kPoints> points_{};
    std::array<Screen::PointPixel, kPoints> pixels_{};
};

// Cell (x, y) with the corners A (x, y), B (x + 1, y), C (x, y + 1) and D (x + 1, y + 1): its
// back and left edges, and the skirt down to height 0 at the front and the right of the field.
// Each grid edge belongs to one cell: a cell draws its back and left edges, its neighbours its
// front and right edges. The first row draws only its back edge, the last column no back edge;
// the row behind the first carries the front skirt, the last column the right skirt.
void DrawCell(Screen::PointLines& lines, int x, int y, int colour) {
    using P = TerrainPoints;
    if (x < kLastX) lines.Draw(P::Corner(x, y + 1), P::Corner(x + 1, y + 1), colour);
    if (y > kFirstY) lines.Draw(P::Corner(x, y), P::Corner(x, y + 1), colour);
    if (y == kFirstY + 1) lines.Draw(P::Corner(x, y), P::FrontFoot(x), colour);
    if (y == kFirstY + 1 && x < kLastX) lines.Draw(P::FrontFoot(x), P::FrontFootAhead(x), colour);
    if (x == kLastX) lines.Draw(P::Corner(x, y + 1), P::RightFoot(y + 1), colour);
    if (x == kLastX && y > kFirstY) lines.Draw(P::RightFoot(y + 1), P::RightFoot(y), colour);
}

// A cell behind the first two rows and left of the last column: its back and left edges alone,
// as DrawCell draws them there.
void DrawInnerCell(Screen::PointLines& lines, int x, int y, int colour) {
    using P = TerrainPoints;
    lines.Draw(P::Corner(x, y + 1), P::Corner(x + 1, y + 1), colour);
    lines.Draw(P::Corner(x, y), P::Corner(x, y + 1), colour);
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
    TerrainPoints points(game);
    const CellColours colours(game);
    Screen::PointLines lines = points.Lines(game.screen);
    // Column by column, front to back; the inner cells of a column in a loop of their own, which
    // asks nothing of a cell's place.
    for (int x = kFirstX; x <= kLastX; ++x) {
        const int firstInner = x < kLastX ? kFirstY + 2 : kLastY + 1;
        for (int y = kFirstY; y < firstInner; ++y) DrawCell(lines, x, y, colours(x, y));
        for (int y = firstInner; y <= kLastY; ++y) DrawInnerCell(lines, x, y, colours(x, y));
    }
}

}  // namespace quadrake
