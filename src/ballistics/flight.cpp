/*
 * Flies a shot from launch to landing and settles what the landing shows. FlyMissile computes the
 * path once, then flies it itself or hands it to the cluster or roller flight; the cluster comes
 * back here for its drawn steps, read-out and bursts. The stages talk through shared game state:
 * the flight leaves missile.position, the read-out turns that into nearestPlayer and
 * impactDistance, and the burst chooses its blast from those. So the read-out has to come after
 * the landing and before the burst.
 */
#include "ballistics/flight.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ballistics/blast.h"
#include "ballistics/cluster_flight.h"
#include "ballistics/ground_mark.h"
#include "ballistics/roller_flight.h"
#include "machine/number_format.h"
#include "state/sound_cues.h"
#include "view3d/projection.h"
#include "view3d/world_dot.h"

namespace quadrake {

namespace {

// The read-out line always covers 24 cells, so it erases the end of a longer earlier one.
constexpr int kReadoutField = 15;

}  // namespace

// The caller's t is advanced in place, so a flight can be stopped at a given time and its clock
// read afterwards.
StepEnd FlyDrawn(Game& game, const FlightPath& path, float& t, std::optional<float> until) {
    const int p = ToInt(game.round.currentPlayer);
    MissileState& missile = game.missile;
    for (;;) {
        const FlightStep step = NextFlightStep(game, path, t);
        missile.position[1] = step.x;
        missile.position[2] = step.y;
        missile.position[3] = step.z;
        // A lost step returns before the sound and the drawing, so no head appears outside the
        // grid, though missile.position already holds that outside point.
        if (step.end == StepEnd::Lost) return StepEnd::Lost;
        CueSound(game, SoundEffect::Flight, step.z);
        DrawWorldDot(game, step.x, step.y, step.z, game.settings.missileColour[p], DotStyle::MissileHead);
        if (step.end == StepEnd::Landed) return StepEnd::Landed;
        // Exact equality works because FlyToTop reaches its split time by the same additions from
        // 0, giving the same bits. A time that is not one of those steps, 0 included, would never
        // match, and the flight would run on to its end.
        if (until && t == *until) return StepEnd::InFlight;
    }
}

// Pointer subtraction gives the index, so the argument must refer to an element of kWeapons
// itself; a copy of one would give a meaningless number.
int WeaponIndex(const Weapon& weapon) { return static_cast<int>(&weapon - kWeapons.data()); }

void Burst(Game& game, const Weapon& weapon, bool mayHit, bool heard) {
    // Decided once, so that sound and picture agree. With mayHit false a landing within reach
    // still shows a miss, which lets one bomblet of a cluster alone take the player off.
    const bool hit = mayHit && ShowsHitBlast(game, weapon);
    if (heard) CueBlast(game, WeaponIndex(weapon), hit);
    DrawBlast(game, hit ? BlastKind::Hit : BlastKind::Miss);
    const MissileState& missile = game.missile;
    MarkGround(game.heightMap, weapon.mark, missile.position[1], missile.position[2],
               game.settings.hillHeight);
}

void FlyMissile(Game& game, const Weapon& weapon) {
    const FlightPath path = ShotPath(game, ToInt(game.round.currentPlayer));
    MissileState& missile = game.missile;
    missile.vx = path.velocity.vx;
    missile.vy = path.velocity.vy;
    missile.vz = path.velocity.vz;
    CueLaunch(game, WeaponIndex(weapon));
    // The clock must be zeroed before the switch, as the cluster flight steps on from missile.t.
    missile.t = 0;
    switch (weapon.flight) {
    case WeaponFlight::Direct: break;
    case WeaponFlight::Cluster: FlyCluster(game, weapon, path); return;
    case WeaponFlight::Roller: FlyRoller(game, weapon, path); return;
    }
    if (FlyDrawn(game, path, missile.t, std::nullopt) == StepEnd::Lost) {
        game.round.missileLost = Yes;
        CueSound(game, SoundEffect::FlightOver);
        return;
    }
    CueSound(game, SoundEffect::FlightOver);
    ShowImpactReadout(game);
    // missileLost is not reset in this function, so it has to be No on entry for a landing to
    // burst.
    if (game.round.missileLost == No) Burst(game, weapon, true, true);
}

bool ShowsHitBlast(const Game& game, const Weapon& weapon) {
    // A landing exactly at the reach shows the hit's explosion, though the turn cycle does not
    // count it.
    return game.round.missileLost == No && !(game.round.impactDistance > weapon.reach);
}

float DistanceFromMissile(const Game& game, int player) {
    const PlayerTable& players = game.players;
    const float dx = game.missile.position[1] - players.posX[player];
    const float dy = game.missile.position[2] - players.posY[player];
    const float dz = game.missile.position[3] - players.posZ[player];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// For example 12.34567 becomes 12345.67, then 12346, then 12.346.
float InThousandths(float distance) { return static_cast<float>(ToInt(distance * 1000)) / 1000; }

float NearestLivingPlayer(Game& game) {
    const PlayerTable& players = game.players;
    // -1 stands for "none found yet"; no real distance is negative.
    float best = -1;
    for (int i = 1; i <= ToInt(game.settings.numPlayers); ++i) {
        if (players.state[i] == KnockedOut) continue;
        const float d = DistanceFromMissile(game, i);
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
    game.round.impactDistance = InThousandths(d);

    Screen& screen = game.screen;
    screen.SetTextCursor(5, 1);
    screen.PrintText("Enemy   ", false);
    screen.PrintNumber(game.round.impactDistance);
    const int length = static_cast<int>(FormatNumber(game.round.impactDistance).size());
    // A number of 6 characters is followed by 9 blanks. Without the max, a number longer than the
    // field would give a negative count, which turns into a huge size.
    screen.PrintText(std::string(static_cast<std::size_t>(std::max(0, kReadoutField - length)), ' '), true);
}

}  // namespace quadrake
