/*
 * Plays the roller's shot in two stages joined by game.missile: FlyDrawn flies it to its landing,
 * and the loop then moves the head on from missile.position, node by node. A lost missile ends the
 * shot with its closing sound, before any roll or blast.
 */
#include "ballistics/roller_flight.h"

#include "ballistics/flight.h"
#include "ballistics/roller.h"
#include "state/sound_cues.h"
#include "view3d/world_dot.h"

namespace quadrake {

void FlyRoller(Game& game, const Weapon& weapon, const FlightPath& path) {
    MissileState& missile = game.missile;
    if (FlyDrawn(game, path, missile.t, std::nullopt) == StepEnd::Lost) {
        game.round.missileLost = Yes;
        CueSound(game, SoundEffect::FlightOver);
        return;
    }
    const float colour =
        game.settings.missileColour[static_cast<std::size_t>(ToInt(game.round.currentPlayer))];
    float x = missile.position[1];
    float y = missile.position[2];
    float z = missile.position[3];
    for (const GridNode& node : RollerPath(game.heightMap, x, y)) {
        const auto nx = static_cast<float>(node.x);
        const auto ny = static_cast<float>(node.y);
        const float nz = game.heightMap(node.x, node.y);
        for (int i = 1; i <= kRollSteps; ++i) {
            // With four steps f takes 0.25, 0.5, 0.75 and 1, so a stretch's start is not drawn
            // twice and its last dot falls on the node.
            const float f = static_cast<float>(i) / kRollSteps;
            const float hx = x + (nx - x) * f;
            const float hy = y + (ny - y) * f;
            const float hz = z + (nz - z) * f;
            CueSound(game, SoundEffect::Flight, hz);
            DrawWorldDot(game, hx, hy, hz, colour, DotStyle::MissileHead);
        }
        x = nx;
        y = ny;
        z = nz;
    }
    // The roll moved only local copies. The read-out and the blast are handed the game, not the
    // hollow, so the position is stored before them.
    missile.position[1] = x;
    missile.position[2] = y;
    missile.position[3] = z;
    CueSound(game, SoundEffect::FlightOver);
    ShowImpactReadout(game);
    Burst(game, weapon, true, true);
}

}  // namespace quadrake
