/*
 * Fixes the order in which wind, player marks, shot texts and weapon are drawn for a new scene, a
 * scene redrawn after a shot and the start of a turn.
 */
#include "extras/readable_battle.h"

#include "extras/player_marks.h"
#include "extras/shot_readout.h"
#include "extras/weapon_readout.h"
#include "extras/wind_display.h"

namespace quadrake {

void DrawReadableScene(Game& game) {
    // Crosses and read-outs kept from earlier go first, so none can be shown in this scene.
    game.extras.marks = BattleMarks{};
    DrawWindVane(game);
    ShowWind(game);
    DrawPlayerMarks(game);
}

void RedrawReadableScene(Game& game, int shooter) {
    DrawWindVane(game);
    ShowWind(game);
    DrawPlayerMarks(game);
    DrawLandingCrosses(game);
    MarkPlayerToMove(game, shooter);
    ShowLastReadOut(game, shooter);
    ShowWeapon(game, shooter);
}

void StartReadableTurn(Game& game, int player) {
    ShowLastReadOut(game, player);
    MarkPlayerToMove(game, player);
    DrawWindVane(game);
    ShowWind(game);
    ShowWeapon(game, player);
}

}  // namespace quadrake
