#include "game/game_cycle.h"

#include "extras/computer_watch.h"
#include "extras/match.h"
#include "game/battlefield.h"
#include "game/results.h"
#include "game/start_up.h"
#include "game/turn_cycle.h"
#include "menus/main_menu.h"
#include "ui/font.h"

namespace quadrake {

void RunProgram(Game& game) {
    // The screen is still the text screen the program was started from.
    game.screen.ClearScreen();
    StartUp(game);
    ReadFontFile(game, "quadrake.fod");
    for (;;) NewGame(game);
}

namespace {

// One battle and its results; false when the players left it with Esc.
bool PlayBattle(Game& game) {
    game.screen.ClearScreen();
    game.screen.SetScreenMode(kBattleMode);
    PrepareBattlefield(game);
    try {
        PlayRound(game);
    } catch (const BattleLeft&) {  // extras: left with Esc during a computer's turn
    }
    if (game.extras.leavingBattle) {  // extras: a battle left with Esc goes back to the menu
        game.extras.leavingBattle = false;
        return false;
    }
    if (game.extras.on) RecordBattle(game);  // extras: the battle counted into the match
    ShowResults(game);
    return true;
}

}  // namespace

void NewGame(Game& game) {
    game.screen.SetScreenMode(kMenuMode);
    MainMenu(game);
    if (game.extras.on) StartMatch(game);  // extras: a match of battles, the next one from the results' OK
    while (PlayBattle(game) && game.extras.on && MatchGoesOn(game)) {
    }
}

}  // namespace quadrake
