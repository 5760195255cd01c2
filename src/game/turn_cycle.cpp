#include "game/turn_cycle.h"

#include <array>
#include <string>
#include <vector>

#include "ballistics/flight.h"
#include "state/sound_cues.h"
#include "view3d/markers.h"
#include "view3d/terrain.h"

namespace quadrake {

namespace {

// Each player's controller for the battle, by player number; element 0 is never used.
using Seats = std::array<Seat*, MaxPlayers + 1>;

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

}  // namespace

void RedrawScene(Game& game) {
    PlayerTable& players = game.players;
    for (int p = 1; p <= ToInt(game.settings.numPlayers); ++p)
        players.posZ[p] = game.heightMap(ToInt(players.posX[p]), ToInt(players.posY[p]));
    game.screen.ClearScreen();
    DrawTerrain(game);
    SaveMarkerBlocks(game);
    DrawMarkers(game);
    for (int p = 1; p <= ToInt(game.settings.numPlayers); ++p) {
        if (players.state[p] != KnockedOut) DrawDome(game, p);
    }
}

namespace {

// The players a blast reached are knocked out, the shooter included; knocking out another player
// scores a point. True when at most one player is left: a blast may knock out the last two
// together.
bool ApplyHits(Game& game, int shooter, const std::vector<int>& victims) {
    for (const int victim : victims) {
        if (victim != shooter) game.players.score[shooter] += 1;
        game.players.state[victim] = KnockedOut;
    }
    CueSound(game, SoundEffect::KnockOut);
    return PlayersInPlay(game) <= 1;
}

// A seat's turn and shot, from before the turn until the shot is over, also when the battle is
// left during them.
class SeatTurn {
public:
    SeatTurn(Seat& seat, Game& game, int player) : seat_(seat) { seat_.TurnBegins(game, player); }
    SeatTurn(const SeatTurn&) = delete;
    SeatTurn& operator=(const SeatTurn&) = delete;
    ~SeatTurn() { seat_.TurnEnded(); }

private:
    Seat& seat_;
};

// One pass over the players, each in play taking his turn by his seat, until the battle is won;
// false when the players left the battle after a turn.
bool PlayPass(Game& game, Variant& variant, const Seats& seats) {
    RoundState& round = game.round;
    float& p = round.currentPlayer;
    for (p = 1; p <= game.settings.numPlayers; p += 1) {
        const int shooter = ToInt(p);
        if (game.players.state[shooter] == KnockedOut) continue;
        round.missileLost = No;
        Seat& seat = *seats[static_cast<std::size_t>(shooter)];
        const SeatTurn turn(seat, game, shooter);
        variant.StartTurn(game, shooter);
        seat.TakeTurn(game, shooter);
        if (variant.LeavesBattle(game)) return false;
        game.services.SetStatus("player " + std::to_string(shooter) + " fires");
        variant.ShotFired(game, shooter);
        const Weapon& weapon = variant.WeaponOf(game, shooter);
        FlyMissile(game, weapon);
        seat.SawLanding(game, shooter);
        const bool hit = round.missileLost != Yes && round.impactDistance < weapon.reach;
        const std::vector<int> knockedOut = variant.BlastKnocksOut(game, shooter, weapon, hit);
        variant.ShotLanded(game, shooter, !knockedOut.empty());
        if (!knockedOut.empty() && ApplyHits(game, shooter, knockedOut)) {
            // The battle is over at once: the players after the shooter get no turn.
            round.roundOver = Yes;
            break;
        }
        if (weapon.mark.radius > 0 && round.missileLost != Yes) {
            RedrawScene(game);
            variant.SceneRedrawn(game, shooter);
        }
    }
    return true;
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
    try {
        while (round.roundOver != Yes) {
            if (!PlayPass(game, variant, seats)) return false;
            if (variant.RoundEndsBattle(game)) round.roundOver = Yes;
        }
    } catch (const BattleLeft&) {
        // Left during a seat's turn or its shot: the variant takes the players' choice back, as
        // after a turn.
        variant.LeavesBattle(game);
        return false;
    }
    return true;
}

}  // namespace quadrake
