#include "extras/computer_turn.h"

#include <cmath>
#include <string>

#include "aiming/aim_controls.h"
#include "aiming/aim_line.h"
#include "aiming/hud.h"
#include "extras/computer_player.h"
#include "extras/player_kinds.h"
#include "extras/room_seat.h"
#include "extras/weapon_choice.h"
#include "extras/weapon_readout.h"

namespace quadrake {

namespace {

// The aim moves for 30 frames and rests for 10 before the shot, each frame a 1/20 of a pace
// period: 1 second at --pace 1.
constexpr int kMovingFrames = 30;
constexpr int kRestingFrames = 10;
constexpr int kFrameDivisor = 20;

// From a to b as the frame goes from 0 to kMovingFrames, slow at both ends as a hand moves.
int Between(int a, int b, int frame) {
    const double s = static_cast<double>(frame) / kMovingFrames;
    const double eased = s * s * (3 - 2 * s);
    return a + static_cast<int>(std::lround((b - a) * eased));
}

}  // namespace

void ComputerTurn(Game& game) {
    const int p = ToInt(game.round.currentPlayer);
    PlayerTable& players = game.players;

    SaveAimBlock(game, p);
    // A human turn draws two numbers of the game's generator and leaves them unused; so does
    // this one, so that the battle's random numbers run as with human players.
    game.services.RandomUnit();
    game.services.RandomUnit();
    ShowAimHud(game, game.round.currentPlayer, players.power[p]);
    game.services.SetStatus("player " + std::to_string(p) + " (" +
                            std::string(KindName(PlayingType(game, p))) + ") aiming");

    // The weapon first, shown as a human's choice is, since the aim is the weapon's.
    ExtrasState& extras = game.extras;
    const auto seat = static_cast<std::size_t>(p);
    extras.arsenal.chosen[seat] =
        ChooseWeapon(game, p, PlayingType(game, p), extras.arsenal.stock[seat], extras);
    ShowWeapon(game, p);
    const Aim aim = ChooseAim(game, p);

    // The aim moves from where this player left it, step by step of its controls, as the mouse
    // and the power keys would move it.
    const int fromElevation = ElevationStep(players.elevation[p]);
    const int fromRotation = RotationStep(players.rotation[p]);
    const int fromTenths = PowerTenths(players.power[p]);
    const int toElevation = ElevationStep(aim.elevation);
    const int toRotation = RotationStep(aim.rotation);
    const int toTenths = PowerTenths(aim.power);
    int shownElevation = -1;
    int shownRotation = -1;
    int shownTenths = fromTenths;
    for (int frame = 1; frame <= kMovingFrames + kRestingFrames; ++frame) {
        const int moving = frame < kMovingFrames ? frame : kMovingFrames;
        const int elevation = Between(fromElevation, toElevation, moving);
        const int rotation = Between(fromRotation, toRotation, moving);
        const int tenths = Between(fromTenths, toTenths, moving);
        if (elevation != shownElevation || rotation != shownRotation) {
            ShowAimLine(game, p, ElevationOfStep(elevation), RotationOfStep(rotation));
            ShowAimAngles(game, ElevationOfStep(elevation), RotationOfStep(rotation));
            shownElevation = elevation;
            shownRotation = rotation;
        }
        if (tenths != shownTenths) {
            ShowPower(game, PowerOfTenths(tenths));
            shownTenths = tenths;
        }
        game.services.Pause(kFrameDivisor);
    }

    players.elevation[p] = aim.elevation;
    players.rotation[p] = aim.rotation;
    players.power[p] = aim.power;
    RestoreAimBlock(game, p);
}

}  // namespace quadrake
