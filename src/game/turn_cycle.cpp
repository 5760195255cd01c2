#include "game/turn_cycle.h"

#include <string>

#include "aiming/human_turn.h"
#include "ballistics/flight.h"
#include "extras/computer_player.h"
#include "extras/computer_turn.h"
#include "extras/computer_watch.h"
#include "extras/drawn_battle.h"
#include "extras/keyboard_aim.h"
#include "extras/readable_battle.h"
#include "extras/shot_readout.h"
#include "state/sound_cues.h"
#include "view3d/markers.h"
#include "view3d/terrain.h"

namespace quadrake {

namespace {

constexpr float kHumanPlayer = 1;

int PlayersInPlay(const Game& game) {
    int count = 0;
    for (int p = 1; p <= ToInt(game.settings.numPlayers); ++p)
        if (game.players.state[p] == InPlay) ++count;
    return count;
}

// The scene of a battle: terrain, then the blocks that hold the bare terrain behind each
// player, then the markers and the domes over it.
void DrawScene(Game& game) {
    game.viewWindow = {-17, -8, 39, 19};
    game.screen.SetWorldWindow(game.viewWindow.left, game.viewWindow.bottom, game.viewWindow.right,
                               game.viewWindow.top, false);
    game.screen.ClearScreen();
    DrawTerrain(game);
    SaveMarkerBlocks(game);
    DrawMarkers(game);
    float& p = game.round.currentPlayer;
    for (p = 1; p <= game.settings.numPlayers; p += 1)
        if (game.settings.playerType[ToInt(p)] == kHumanPlayer) DrawDome(game, ToInt(p));
}

// A landing less than one unit from the nearest player in play knocks that player out, the
// shooter included; knocking out another player scores a point. True when one player is left.
bool ApplyHit(Game& game, int shooter) {
    const int victim = ToInt(game.round.nearestPlayer);
    if (victim != shooter) game.players.score[shooter] += 1;
    game.players.state[victim] = KnockedOut;
    CueSound(game, SoundEffect::KnockOut);  // extras: sound
    return PlayersInPlay(game) == 1;
}

}  // namespace

void PlayRound(Game& game) {
    DrawScene(game);
    if (game.extras.on) ForgetTheWind(game);      // extras: a new battle, a wind the computers do not know
    if (game.extras.on) DrawReadableScene(game);  // extras: the wind shown, the players told apart
    RoundState& round = game.round;
    round.roundOver = No;
    QuietRounds quiet(PlayersInPlay(game));  // extras: a battle without knock-outs for long ends drawn
    while (round.roundOver != Yes) {
        float& p = round.currentPlayer;
        for (p = 1; p <= game.settings.numPlayers; p += 1) {
            const int shooter = ToInt(p);
            if (game.players.state[shooter] == KnockedOut) continue;
            round.missileLost = No;
            const bool human = game.settings.playerType[shooter] == kHumanPlayer;
            const ComputerWatch watch(game, !human);               // extras: Esc, the close button, signals
            if (game.extras.on) StartReadableTurn(game, shooter);  // extras: the player to move marked
            if (human) {
                HumanTurn(game, game.extras.on ? SteerByKey : nullptr);  // extras: keyboard steering
                if (game.extras.leavingBattle) return;  // extras: the players left the battle
            } else {
                ComputerTurn(game);  // extras: only extras mode has players of other types
            }
            game.services.SetStatus("player " + std::to_string(shooter) + " fires");
            if (game.extras.on) ClearLandingCross(game, shooter);  // extras: his last landing's cross
            FlyMissile(game);
            if (!human) LearnFromShot(game, shooter);  // extras: where the computer's shot came down
            const bool hit = round.missileLost != Yes && round.impactDistance < 1;
            if (game.extras.on) ReadShot(game, shooter, hit);  // extras: the landing and what it did
            if (hit && ApplyHit(game, shooter)) {
                // The battle is over at once: the players after the shooter get no turn.
                round.roundOver = Yes;
                break;
            }
        }
        if (game.extras.on && quiet.RoundEndsTheBattle(PlayersInPlay(game))) round.roundOver = Yes;
    }
}

}  // namespace quadrake
