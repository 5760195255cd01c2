/*
 * Takes the players through the shop in number order, humans by VisitShop and the others by
 * ComputerShopping. VisitShop draws the page from the game state, waits for a button, passes the
 * choice to Buy or GiveBack and starts again, so the next drawing shows the new money, stock and
 * greyed buttons. The button ids carry the weapon's index from DrawShop to VisitShop.
 */
#include "extras/shop_page.h"

#include <string>

#include "extras/player_kinds.h"
#include "extras/shop.h"
#include "extras/waiting_keys.h"
#include "state/sound_cues.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/font.h"
#include "ui/panels.h"

namespace quadrake {

namespace {

// The panel and its columns, as the results screen frames and fills its boxes.
constexpr int kPanelLeft = 20, kPanelTop = 20, kPanelRight = 300, kPanelBottom = 150;
constexpr int kNameX = 30, kPriceX = 110, kHeldX = 150, kBuyX = 185, kReturnX = 220;
constexpr int kPlayerY = 25;
constexpr int kHeadingY = 42;
constexpr int kFirstRowY = 57;
constexpr int kRowHeight = 15;
constexpr int kNoteY = 138;
constexpr int kBattleLineY = 6;
constexpr int kScreenCentreX = 160;
constexpr int kTextColour = 15;
constexpr int kUnavailableColour = 8;
constexpr int kFillColour = 7;
constexpr int kButtonMargin = 10;

// Ids: DONE, then BUY and RETURN of each weapon sold, by its place in kWeapons (1 to 5).
constexpr int kDoneId = 1;
// The base plus the weapon's index makes the id: weapon 1 has 11 and 21, weapon 5 has 15 and 25. A
// weapon 11 would get the BUY id 21, which already returns weapon 1.
constexpr int kFirstBuyId = 10;
constexpr int kFirstReturnId = 20;

void DrawText(Game& game, const std::string& text, int x, int y, int colour) {
    DrawFontText(game, text, x, y, colour, TextStyle::Shadow);
}

// Weapon 1 stands at 57 and weapon 5 at 57 + 15 * 4 = 117, above the note at 138.
int RowY(std::size_t weapon) { return kFirstRowY + kRowHeight * (static_cast<int>(weapon) - 1); }

void DrawShop(Game& game, const ShopVisit& visit) {
    Screen& screen = game.screen;
    screen.ClearScreen();
    // Each pass of VisitShop adds the buttons again, so those of the previous drawing have to go
    // first.
    ClearButtons(game);
    const MatchRecord& match = game.extras.match;
    const std::string next = "BEFORE BATTLE " + std::to_string(match.battlesPlayed + 1) + " OF " +
                             std::to_string(game.extras.matchLength);
    // Centres the line by counting five pixels a character: "BEFORE BATTLE 2 OF 5" has 20, so it
    // starts at 160 - 50 = 110.
    DrawText(game, next, kScreenCentreX - 5 * static_cast<int>(next.size()) / 2, kBattleLineY, kTextColour);

    RaisedFrame(game, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom);
    screen.FillBox(kPanelLeft + 1, kPanelTop + 1, kPanelRight - 1, kPanelBottom - 1, kFillColour);
    const auto p = static_cast<std::size_t>(visit.player);
    DrawText(game, "SHOP: PLAYER " + std::to_string(visit.player), kNameX, kPlayerY,
             ToInt(game.settings.missileColour[p]));
    DrawText(game, "MONEY: " + std::to_string(game.extras.money[p]), kHeldX, kPlayerY, kTextColour);
    DrawText(game, "WEAPON", kNameX, kHeadingY, kTextColour);
    DrawText(game, "PRICE", kPriceX, kHeadingY, kTextColour);
    DrawText(game, "HELD", kHeldX, kHeadingY, kTextColour);
    for (std::size_t weapon = 1; weapon < kWeapons.size(); ++weapon) {
        const int y = RowY(weapon);
        const int id = static_cast<int>(weapon);
        DrawText(game, std::string(kWeapons[weapon].name), kNameX, y, kTextColour);
        DrawText(game, std::to_string(kPrices[weapon]), kPriceX, y, kTextColour);
        DrawText(game, std::to_string(game.extras.arsenal.stock[p][weapon]), kHeldX, y, kTextColour);
        // What he cannot do now is greyed out, and answers nothing.
        AddButton(game, "BUY", kBuyX, y - 3, kButtonMargin,
                  CanBuy(game, visit, weapon) ? kTextColour : kUnavailableColour, ButtonLook::Raised,
                  TextStyle::Shadow, kFirstBuyId + id);
        AddButton(game, "RETURN", kReturnX, y - 3, kButtonMargin,
                  CanGiveBack(visit, weapon) ? kTextColour : kUnavailableColour, ButtonLook::Raised,
                  TextStyle::Shadow, kFirstReturnId + id);
    }
    DrawText(game, "THE MISSILE IS FREE AND NEVER RUNS OUT", kNameX, kNoteY, kTextColour);
    AddButton(game, "DONE", 205, 160, 20, kTextColour, ButtonLook::Raised, TextStyle::Shadow, kDoneId);
}

// One human player's visit, until DONE. Esc, T and clicks on nothing are answered by waiting again.
void VisitShop(Game& game, int player) {
    game.services.SetStatus("player " + std::to_string(player) + " shopping");
    // Nothing is bought yet, so each RETURN starts out grey, even for weapons already in stock.
    ShopVisit visit{player, {}};
    for (;;) {
        DrawShop(game, visit);
        ForgetWaitingKeys(game);
        game.input.MouseShow();
        // DONE is handed over as the dialog's default, the button that Enter presses.
        const int choice = ToInt(RunDialog(game, DialogMode::Buttons, nullptr, kDoneId));
        game.input.MouseHide();
        // These two results aren't button ids, so they must be sorted out before the comparisons
        // below; they make no click sound.
        if (choice == ToInt(EscapeResult) || choice == ToInt(TKeyResult)) continue;
        CueSound(game, SoundEffect::Click);
        if (choice == kDoneId) return;
        // RETURN ids also lie above kFirstBuyId, so they have to be tested first: 23 gives back
        // weapon 3, while 13 falls through and buys it. A greyed button still clicks, but the call
        // refuses and the page is drawn again unchanged.
        if (choice > kFirstReturnId) {
            GiveBack(game, visit, static_cast<std::size_t>(choice - kFirstReturnId));
        } else if (choice > kFirstBuyId) {
            Buy(game, visit, static_cast<std::size_t>(choice - kFirstBuyId));
        }
    }
}

}  // namespace

void OpenShop(Game& game) {
    game.screen.SetScreenMode(kMenuMode);
    for (int player = 1; player <= ToInt(game.settings.numPlayers); ++player) {
        if (game.settings.playerType[static_cast<std::size_t>(player)] == kHumanType) {
            VisitShop(game, player);
        } else {
            ComputerShopping(game, player);
        }
    }
    // Leaves neither the last visitor's page nor its buttons behind for whatever comes next.
    game.screen.ClearScreen();
    ClearButtons(game);
}

}  // namespace quadrake
