#include "ballistics/blast.h"

#include <cmath>

#include "view3d/markers.h"
#include "view3d/projection.h"

namespace quadrake {

namespace {

constexpr int kMissSparkDivisor = 40;
constexpr int kHitSparkDivisor = 250;

// One spark at a random point of the box from (xLo, yLo, zLo) to (xHi, yHi, zHi), light red or
// red at random: three draws for the position, in the order x, y, z, and a fourth for the colour.
void PlotSpark(Game& game, float xLo, float xHi, float yLo, float yHi, float zLo, float zHi) {
    Services& services = game.services;
    const float u1 = services.RandomUnit();
    const float u2 = services.RandomUnit();
    const float u3 = services.RandomUnit();
    const float x = (xHi - xLo) * u1 + xLo;
    const float y = (yHi - yLo) * u2 + yLo;
    const float z = (zHi - zLo) * u3 + zLo;
    const float n = std::floor(services.RandomUnit() * 2) + 1;
    const ScreenPoint s = ProjectPoint(x, y, z);
    game.screen.PlotPoint(s.x, s.y, n == 1 ? 12 : 4);
}

// The sparks of a miss spray up from the landing point and vanish again: the rectangle around
// them is saved first and put back at the end.
void MissBlast(Game& game) {
    const float mx = game.missile.position[1];
    const float my = game.missile.position[2];
    const float mz = game.missile.position[3];
    const ScreenPoint low = ProjectPoint(mx - 1, my - 1, mz - 1);
    const ScreenPoint high = ProjectPoint(mx + 1, my + 1, mz + 1);
    game.screen.SaveBlock(low.x, low.y, high.x, high.y, game.missileBlock);
    for (int i = 1; i <= 100; ++i) {
        const float r = static_cast<float>(i) * 0.4f / 100;
        const float h = static_cast<float>(i) * 0.8f / 100;
        PlotSpark(game, mx - r, r + mx, my - r, r + my, mz, h + mz);
        game.services.Pause(kMissSparkDivisor);
    }
    game.screen.RestoreBlock(low.x, low.y, game.missileBlock);
}

// The player hit disappears in a widening shower of sparks; putting back the marker block saved
// at the start of the game wipes out the sparks, the marker and the dome together.
void HitBlast(Game& game) {
    const int victim = ToInt(game.round.nearestPlayer);
    const float x = game.players.posX[victim];
    const float y = game.players.posY[victim];
    const float z = game.players.posZ[victim];
    for (int i = 2000; i <= 6000; i += 2) {
        const float r = static_cast<float>(i) * 1 / 4000;
        const float h = static_cast<float>(i) * 2 / 4000;
        PlotSpark(game, x - r, x + r, y - r, y + r, z, z + h);
        game.services.Pause(kHitSparkDivisor);
    }
    TakeMarkerOff(game, victim);
}

}  // namespace

void DrawBlast(Game& game, BlastKind kind) {
    if (kind == BlastKind::Miss) {
        MissBlast(game);
    } else {
        HitBlast(game);
    }
}

}  // namespace quadrake
