#include "game/game_cycle.h"

#include "game/battlefield.h"
#include "game/results.h"
#include "game/start_up.h"
#include "game/turn_cycle.h"
#include "menus/main_menu.h"
#include "ui/font.h"

namespace quadrake {

void RunProgram(Game& game, Variant& variant) {
    // The screen is still the text screen the program was started from.
    game.screen.ClearScreen();
    StartUp(game, variant);
    ReadFontFile(game, kMenuFontFile);
    for (;;) NewGame(game, variant);
}

namespace {

// One battle and its results; false when the players left it with Esc.
bool PlayBattle(Game& game, Variant& variant) {
    game.screen.ClearScreen();
    game.screen.SetScreenMode(kBattleMode);
    PrepareBattlefield(game);
    if (!PlayRound(game, variant)) return false;
    variant.BattleOver(game);
    ShowResults(game, variant);
    return true;
}

}  // namespace

void NewGame(Game& game, Variant& variant) {
    game.screen.SetScreenMode(kMenuMode);
    MainMenu(game, variant);
    variant.StartMatch(game);
    while (PlayBattle(game, variant) && variant.NextBattle(game)) {
    }
}

}  // namespace quadrake
