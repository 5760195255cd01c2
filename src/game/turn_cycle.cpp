#include "game/turn_cycle.h"

#include <array>
#include <string>

#include "ballistics/flight.h"
#include "state/sound_cues.h"
#include "state/weapons.h"
#include "view3d/markers.h"
#include "view3d/terrain.h"

namespace quadrake {

namespace {

// Each player's controller for the battle, by player number; element 0 is never used.
using Seats = std::array<Seat*, MaxPlayers + 1>;

int PlayersInPlay(const Game& game) {
    int count = 0;
    for (int p = 1; p <= ToInt(game.settings.numPlayers); ++p)
        if (game.players.state[p] == InPlay) ++count;
    return count;
}

// The scene of a battle: terrain, then the blocks that hold the bare terrain behind each
// player, then the markers and every player's dome over it (a variant may draw them again in
// the players' own colours).
void DrawScene(Game& game) {
    game.viewWindow = {-17, -8, 39, 19};
    game.screen.SetWorldWindow(game.viewWindow.left, game.viewWindow.bottom, game.viewWindow.right,
                               game.viewWindow.top, false);
    game.screen.ClearScreen();
    DrawTerrain(game);
    SaveMarkerBlocks(game);
    DrawMarkers(game);
    float& p = game.round.currentPlayer;
    for (p = 1; p <= game.settings.numPlayers; p += 1) DrawDome(game, ToInt(p));
}

// A landing within the missile's reach of the nearest player in play knocks that player out, the
// shooter included; knocking out another player scores a point. True when one player is left.
bool ApplyHit(Game& game, int shooter) {
    const int victim = ToInt(game.round.nearestPlayer);
    if (victim != shooter) game.players.score[shooter] += 1;
    game.players.state[victim] = KnockedOut;
    CueSound(game, SoundEffect::KnockOut);
    return PlayersInPlay(game) == 1;
}

}  // namespace

bool PlayRound(Game& game, Variant& variant) {
    Seats seats{};
    for (int player = 1; player <= ToInt(game.settings.numPlayers); ++player)
        seats[static_cast<std::size_t>(player)] = &variant.SeatOf(game, player);
    DrawScene(game);
    variant.StartBattle(game);
    RoundState& round = game.round;
    round.roundOver = No;
    while (round.roundOver != Yes) {
        float& p = round.currentPlayer;
        for (p = 1; p <= game.settings.numPlayers; p += 1) {
            const int shooter = ToInt(p);
            if (game.players.state[shooter] == KnockedOut) continue;
            round.missileLost = No;
            variant.StartTurn(game, shooter);
            Seat& seat = *seats[static_cast<std::size_t>(shooter)];
            seat.TakeTurn(game, shooter);
            if (variant.LeavesBattle(game)) return false;
            game.services.SetStatus("player " + std::to_string(shooter) + " fires");
            variant.ShotFired(game, shooter);
            FlyMissile(game);
            seat.SawLanding(game, shooter);
            const bool hit = round.missileLost != Yes && round.impactDistance < kMissile.reach;
            variant.ShotLanded(game, shooter, hit);
            if (hit && ApplyHit(game, shooter)) {
                // The battle is over at once: the players after the shooter get no turn.
                round.roundOver = Yes;
                break;
            }
        }
    }
    return true;
}

}  // namespace quadrake
