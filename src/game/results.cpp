/*
 * Draws the screen that follows a battle and holds the program there until OK is chosen. The
 * classic drawing only reads scores and player states, so the turn cycle must have settled them
 * first. The variant is asked at three points: it may fill the winner's box itself, draw over the
 * finished panels, and let Enter stand for OK.
 */
#include "game/results.h"

#include <string>

#include "menus/page_conventions.h"
#include "state/sound_cues.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/font.h"
#include "ui/panels.h"

namespace quadrake {

namespace {

constexpr int kOkId = 1;

void DrawResultText(Game& game, const std::string& text, int x, int y, int colour) {
    DrawFontText(game, text, x, y, colour, TextStyle::Shadow);
}

std::string PlayerName(int player) { return "PLAYER " + NumberText(static_cast<float>(player)); }

}  // namespace

void ShowResults(Game& game, Variant& variant) {
    game.services.SetStatus("results");
    Screen& screen = game.screen;
    screen.SetScreenMode(kMenuMode);
    screen.ClearScreen();

    // Every player's score, one line each.
    RaisedFrame(game, 20, 20, 120, 140);
    screen.FillBox(21, 21, 119, 139, 7);
    DrawResultText(game, "RESULTS:", 50, 25, 15);
    const int numPlayers = ToInt(game.settings.numPlayers);
    for (int player = 1; player <= numPlayers; ++player) {
        // Rows are 25 apart: player 1 lands at y 50, below the heading at 25, and player 4 at 125,
        // still inside the frame that ends at 140.
        const int y = 25 + 25 * player;
        DrawResultText(game, PlayerName(player) + ":", 30, y, 15);
        DrawResultText(game, NumberText(game.players.score[static_cast<std::size_t>(player)]), 90, y, 15);
    }

    // The winner, the one player still in play, in that player's missile colour.
    RaisedFrame(game, 190, 50, 250, 80);
    screen.FillBox(191, 51, 249, 79, 7);
    if (!variant.FillWinnerBox(game)) {
        DrawResultText(game, "WINNER", 205, 55, 15);
        for (int player = 1; player <= numPlayers; ++player) {
            const auto index = static_cast<std::size_t>(player);
            if (game.players.state[index] != InPlay) continue;
            DrawResultText(game, PlayerName(player), 200, 70, ToInt(game.settings.missileColour[index]));
        }
    }

    variant.DrawResults(game);
    CueSound(game, SoundEffect::Fanfare);
    // The table is emptied first, so that a button of an earlier screen cannot be chosen here.
    ClearButtons(game);
    AddButton(game, "OK", 205, 120, 20, 15, ButtonLook::Raised, TextStyle::Shadow, kOkId);
    // Only OK leaves this screen; Esc, T and clicks elsewhere are answered by waiting again.
    const int enterId = variant.EnterChooses(game, kOkId);
    float choice = 0;
    do {
        // The pointer is shown only while the dialog waits, and is hidden again before the screen
        // is cleared.
        game.input.MouseShow();
        choice = RunDialog(game, DialogMode::Buttons, nullptr, enterId);
        game.input.MouseHide();
    } while (choice != kOkId);
    CueSound(game, SoundEffect::Click);

    screen.ClearScreen();
    ClearButtons(game);
}

}  // namespace quadrake
