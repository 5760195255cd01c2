#include "view3d/terrain.h"

#include <cmath>

#include "view3d/projection.h"

namespace quadrake {

namespace {

// Colours of the four quarters around the origin, and of the pads under the players.
constexpr float kBlue = 1;
constexpr float kGreen = 2;
constexpr float kCyan = 3;
constexpr float kRed = 4;
constexpr float kPadGrey = 7;

// How far cell (x, y) is from a player's node, by the game's own measure: the horizontal
// distance plus the square of the height difference. A cell nearer than 2 belongs to the pad.
float PadMeasure(const Game& game, int x, int y, int player) {
    const float xp = game.players.posX[player];
    const float yp = game.players.posY[player];
    const float dx = x - xp;
    const float dy = y - yp;
    const float dh = game.heightMap(x, y) - game.heightMap(ToInt(xp), ToInt(yp));
    return std::sqrt(dx * dx + dy * dy) + dh * dh;
}

void DrawCell(Game& game, int x, int y, float colour) {
    const HeightMap& h = game.heightMap;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    DrawTerrainCell(game, fx, fy, h(x, y), fx + 1, fy, h(x + 1, y), fx, fy + 1, h(x, y + 1), fx + 1, fy + 1,
                    h(x + 1, y + 1), colour);
}

}  // namespace

void DrawTerrain(Game& game) {
    const float numPlayers = game.settings.numPlayers;
    for (int x = gridXLo + 3; x <= gridXHi - 3; ++x) {
        for (int y = gridYLo + 3; y <= gridYHi - 3; ++y) {
            // A cell on an axis belongs to both quarters beside it; the later draw sets its colour.
            if (x >= 0 && y >= 0) DrawCell(game, x, y, kGreen);
            if (x <= 0 && y >= 0) DrawCell(game, x, y, kCyan);
            if (x <= 0 && y <= 0) DrawCell(game, x, y, kRed);
            if (x >= 0 && y <= 0) DrawCell(game, x, y, kBlue);

            if (PadMeasure(game, x, y, 1) < 2 || PadMeasure(game, x, y, 2) < 2) DrawCell(game, x, y, kPadGrey);
            if (numPlayers > 2) {
                if (PadMeasure(game, x, y, 3) < 2) DrawCell(game, x, y, kPadGrey);
                if (numPlayers == 4 && PadMeasure(game, x, y, 4) < 2) DrawCell(game, x, y, kPadGrey);
            }
        }
    }
}

void DrawTerrainCell(Game& game, float xA, float yA, float zA, float xB, float yB, float zB,
                     float xC, float yC, float zC, float xD, float yD, float zD, float colour) {
    const float ax = ProjectCoord(xA, yA, zA, ScreenAxis::X);
    const float ay = ProjectCoord(xA, yA, zA, ScreenAxis::Y);
    const float bx = ProjectCoord(xB, yB, zB, ScreenAxis::X);
    const float cx = ProjectCoord(xC, yC, zC, ScreenAxis::X);
    const float cy = ProjectCoord(xC, yC, zC, ScreenAxis::Y);
    const float dx = ProjectCoord(xD, yD, zD, ScreenAxis::X);
    const float dy = ProjectCoord(xD, yD, zD, ScreenAxis::Y);
    // Corners A and C brought down to height 0 (B at 0 lies level with A at 0), for the skirt
    // along the front and the right edge of the field.
    const float a0y = ay - zA;
    const float c0y = cy - zC;

    // Each grid edge belongs to one cell: a cell draws its back and left edges, its neighbours
    // its front and right edges. The first row draws only its back edge, the last column no back
    // edge; the row behind the first carries the front skirt, the last column the right skirt.
    Screen& screen = game.screen;
    const int c = ToInt(colour);
    if (xA < gridXHi - 3) screen.DrawLine(cx, cy, dx, dy, c);
    if (yA > gridYLo + 3) screen.DrawLine(ax, ay, cx, cy, c);
    if (yA == gridYLo + 4) screen.DrawLine(ax, ay, ax, a0y, c);
    if (yA == gridYLo + 4 && xA < gridXHi - 3) screen.DrawLine(ax, a0y, bx, a0y, c);
    if (xA == gridXHi - 3) screen.DrawLine(cx, cy, cx, c0y, c);
    if (xA == gridXHi - 3 && yA > gridYLo + 3) screen.DrawLine(cx, c0y, ax, a0y, c);
}

}  // namespace quadrake
