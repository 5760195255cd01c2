#include "ballistics/flight.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ballistics/blast.h"
#include "machine/number_format.h"
#include "view3d/projection.h"
#include "view3d/world_dot.h"

namespace quadrake {

namespace {

// One step of flight time; a time unit takes 100 steps.
constexpr float kTimeStep = 0.01f;

// The read-out line always covers 24 cells, so it erases the end of a longer earlier one.
constexpr int kReadoutField = 15;

bool OffTheGrid(float x, float y) { return x < gridXLo || x > gridXHi || y < gridYLo || y > gridYHi; }

}  // namespace

void FlyMissile(Game& game) {
    const int p = ToInt(game.round.currentPlayer);
    const PlayerTable& players = game.players;
    MissileState& missile = game.missile;

    const double e = Radians(players.elevation[p]);
    const double r = Radians(players.rotation[p]);
    missile.vx = static_cast<float>(std::cos(e) * players.power[p] * std::cos(r));
    missile.vy = static_cast<float>(std::cos(e) * players.power[p] * std::sin(r));
    missile.vz = static_cast<float>(std::sin(e) * players.power[p]);

    float& t = missile.t;
    t = 0;
    for (;;) {
        t += kTimeStep;
        const float t2 = t * t;
        float& x = missile.position[1];
        float& y = missile.position[2];
        float& z = missile.position[3];
        // The wind and gravity are constant accelerations, each a sign times a magnitude.
        x = t * missile.vx + players.posX[p] + t2 * game.round.windSignX * game.round.windMagX * 0.5f;
        y = t * missile.vy + players.posY[p] + t2 * game.round.windSignY * game.round.windMagY * 0.5f;
        z = t * missile.vz + players.posZ[p] + t2 * game.settings.gravitySign * game.settings.gravity * 0.5f;
        if (OffTheGrid(x, y)) {
            game.round.missileLost = Yes;
            return;
        }
        const float h = HeightAt(game, x, y);
        if (z < h) z = h;
        DrawWorldDot(game, x, y, z, game.settings.missileColour[p], DotStyle::MissileHead);
        if (z == h) break;
    }

    ShowImpactReadout(game);
    // A landing exactly 1 away shows the hit's explosion, though the turn cycle does not count it.
    if (game.round.missileLost == No) {
        DrawBlast(game, game.round.impactDistance > 1 ? BlastKind::Miss : BlastKind::Hit);
    }
}

float NearestLivingPlayer(Game& game) {
    const float x = game.missile.position[1];
    const float y = game.missile.position[2];
    const float z = game.missile.position[3];
    const PlayerTable& players = game.players;
    float best = -1;
    for (int i = 1; i <= ToInt(game.settings.numPlayers); ++i) {
        if (players.state[i] == KnockedOut) continue;
        const float dx = x - players.posX[i];
        const float dy = y - players.posY[i];
        const float dz = z - players.posZ[i];
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Only a strictly nearer player takes over, so on equal distances the lower number wins.
        if (best == -1 || d < best) {
            best = d;
            game.round.nearestPlayer = static_cast<float>(i);
        }
    }
    return best;
}

void ShowImpactReadout(Game& game) {
    const float d = NearestLivingPlayer(game);
    game.round.impactDistance = static_cast<float>(ToInt(d * 1000)) / 1000;

    Screen& screen = game.screen;
    screen.SetTextCursor(5, 1);
    screen.PrintText("Enemy   ", false);
    screen.PrintNumber(game.round.impactDistance);
    const int length = static_cast<int>(FormatNumber(game.round.impactDistance).size());
    screen.PrintText(std::string(static_cast<std::size_t>(std::max(0, kReadoutField - length)), ' '), true);
}

}  // namespace quadrake
