#include "ballistics/cluster_flight.h"

#include <array>
#include <optional>
#include <vector>

#include "ballistics/cluster.h"
#include "ballistics/flight.h"
#include "state/sound_cues.h"
#include "view3d/world_dot.h"

namespace quadrake {

namespace {

struct Bomblet {
    FlightPath path;
    float t = 0;
    StepEnd end = StepEnd::InFlight;
    WorldPoint at;
};

// Every bomblet one step on at a time, the heads of those still in flight drawn together.
void FlyBomblets(Game& game, std::array<Bomblet, kBomblets>& bomblets) {
    const float colour =
        game.settings.missileColour[static_cast<std::size_t>(ToInt(game.round.currentPlayer))];
    std::vector<WorldPoint> heads;
    for (;;) {
        heads.clear();
        for (Bomblet& b : bomblets) {
            if (b.end != StepEnd::InFlight) continue;
            const FlightStep step = NextFlightStep(game, b.path, b.t);
            b.end = step.end;
            b.at = {step.x, step.y, step.z};
            if (step.end != StepEnd::Lost) heads.push_back(b.at);
        }
        if (heads.empty()) return;
        CueSound(game, SoundEffect::Flight, heads.front().z);
        DrawMissileHeads(game, heads, colour);
    }
}

void PlaceMissile(Game& game, const WorldPoint& at) {
    game.missile.position[1] = at.x;
    game.missile.position[2] = at.y;
    game.missile.position[3] = at.z;
}

}  // namespace

void FlyCluster(Game& game, const Weapon& weapon, const FlightPath& path) {
    const std::optional<ClusterSplit> split = FlyToTop(game, path);
    RoundState& round = game.round;
    float& t = game.missile.t;
    if (!split) {
        // Down or off the grid before its top: the shell is one missile.
        if (FlyDrawn(game, path, t, std::nullopt) == StepEnd::Lost) {
            round.missileLost = Yes;
            CueSound(game, SoundEffect::FlightOver);
            return;
        }
        CueSound(game, SoundEffect::FlightOver);
        ShowImpactReadout(game);
        Burst(game, weapon, true, true);
        return;
    }
    if (split->t > 0) FlyDrawn(game, path, t, split->t);

    const std::array<FlightPath, kBomblets> paths = Bomblets(path, *split);
    std::array<Bomblet, kBomblets> bomblets{};
    for (std::size_t i = 0; i < bomblets.size(); ++i) bomblets[i].path = paths[i];
    FlyBomblets(game, bomblets);
    CueSound(game, SoundEffect::FlightOver);

    // The shot's landing: the bomblet nearest to a player, as the read-out rounds the distance.
    std::optional<std::size_t> shot;
    float best = 0;
    for (std::size_t i = 0; i < bomblets.size(); ++i) {
        if (bomblets[i].end != StepEnd::Landed) continue;
        PlaceMissile(game, bomblets[i].at);
        ShowImpactReadout(game);
        if (!shot || round.impactDistance < best) {
            shot = i;
            best = round.impactDistance;
        }
    }
    if (!shot) {
        round.missileLost = Yes;
        return;
    }
    PlaceMissile(game, bomblets[*shot].at);
    ShowImpactReadout(game);
    // The cluster's blast sound holds every bomblet's burst: it is heard as the first bursts.
    bool heard = false;
    for (std::size_t i = 0; i < bomblets.size(); ++i) {
        if (bomblets[i].end != StepEnd::Landed) continue;
        PlaceMissile(game, bomblets[i].at);
        Burst(game, weapon, i == *shot, !heard);
        heard = true;
    }
    PlaceMissile(game, bomblets[*shot].at);
}

}  // namespace quadrake
