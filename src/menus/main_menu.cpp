#include "menus/main_menu.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "menus/about_page.h"
#include "menus/geology_page.h"
#include "menus/menu_tabs.h"
#include "menus/menu_variant.h"
#include "menus/page_conventions.h"
#include "menus/physics_page.h"
#include "menus/players_page.h"
#include "state/sound_cues.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/panels.h"

namespace quadrake {

namespace {

constexpr int kPlayersPage = kPlayersTab;
constexpr int kPhysicsPage = kPhysicsTab;
constexpr int kGeologyPage = kGeologyTab;
constexpr int kAboutPage = kAboutTab;
constexpr float kQuitChoice = kQuitTab;
constexpr float kStartChoice = kStartTab;
constexpr float kFirstPageId = 7;

// tabState holds the look of each tab in the game's numbers: the shown page's tab is sunken.
constexpr auto kShownTab = static_cast<std::int16_t>(ButtonLook::Sunken);

// The menu opens on the players page: choosing who plays and in which colours is what players
// do first before a battle.
constexpr int kOpeningPage = kPlayersPage;

// A tab of the variant's own pages, beyond the menu's own; T's answer is none.
bool IsVariantTab(const Game& game, float choice) {
    return choice <= kMaxButtonId && game.buttons.tab.test(static_cast<std::size_t>(ToInt(choice)));
}

void ShowPage(Game& game, int page) {
    game.menu.tabState.fill(0);
    game.menu.currentPage = static_cast<float>(page);
    game.menu.tabState[static_cast<std::size_t>(page)] = kShownTab;
}

void DrawCurrentPage(Game& game, MenuVariant& variant) {
    const int page = ToInt(game.menu.currentPage);
    switch (page) {
    case kPlayersPage: PlayersPage(game, variant); break;
    case kPhysicsPage:
        PhysicsPage(game);
        variant.DrawPhysicsControls(game);
        break;
    case kGeologyPage: GeologyPage(game); break;
    case kAboutPage: AboutPage(game, variant); break;
    default: break;
    }
    variant.PageDrawn(game, page);
}

// The about page has nothing to click.
PageOutcome ClickCurrentPage(Game& game, MenuVariant& variant, int id) {
    const int page = ToInt(game.menu.currentPage);
    switch (page) {
    case kPlayersPage: return PlayersPageClick(game, variant, id);
    case kPhysicsPage:
        if (variant.PhysicsPageClick(game, id) == PageOutcome::Handled) return PageOutcome::Handled;
        return PhysicsPageClick(game, id);
    case kGeologyPage: return GeologyPageClick(game, id);
    case kAboutPage: return PageOutcome::NotHandled;
    default: return variant.OwnPageClick(game, page, id);
    }
}

// The page panel, the tabs and the page, all drawn afresh; the tab column stays as it is.
void RedrawMenu(Game& game, MenuVariant& variant) {
    game.input.MouseHide();
    GameSettings& settings = game.settings;
    if (settings.erosionFactor < 0.8f) settings.erosionFactor = 0.8f;
    if (settings.erosionFactor > 1) settings.erosionFactor = 1;
    const int bottom = variant.Tabs().bottom;
    FillPanel(game, 130, 40, 290, bottom, kPanelColour);
    RaisedFrame(game, 130, 40, 290, bottom);
    for (const MenuTab& tab : variant.Tabs().tabs) {
        const auto id = static_cast<std::size_t>(tab.id);
        const auto look = static_cast<ButtonLook>(game.menu.tabState[id]);
        AddButton(game, tab.label, kTabX, tab.y, tab.margin, tab.textColour, look, TextStyle::Shadow, tab.id);
        if (tab.id > kStartTab) game.buttons.tab.set(id);
    }
    DrawCurrentPage(game, variant);
}

void OpenMenu(Game& game, const MenuVariant& variant) {
    game.screen.SetWorldWindow(0, 0, 319, 199, true);
    ShowPage(game, kOpeningPage);
    // Clears the tabs and id 7. Areas that pages of an earlier visit left above id 7 stay, but
    // none of them overlaps an area of the page shown, and the page ignores their ids.
    game.ButtonCount = 7;
    ClearButtons(game);
    const int bottom = variant.Tabs().bottom;
    FillPanel(game, 30, 40, 100, bottom, kPanelColour);
    RaisedFrame(game, 30, 40, 100, bottom);
    for (const int y : variant.Tabs().dividerRows) game.screen.DrawLine(40, y, 90, y, 9);
}

// " START " answers as soon as it is pressed, and the battlefield is drawn long before the
// finger leaves the button; the first player's turn would take that held button for a shot.
void WaitForMouseButtonsUp(Game& game) {
    while (game.input.MouseButtons() != 0) {
    }
}

void RunMainMenu(Game& game, MenuVariant& variant) {
    game.services.SetStatus("main menu");
    OpenMenu(game, variant);
    RedrawMenu(game, variant);
    const int enterId = variant.EnterChooses(game, ToInt(kStartChoice));
    for (;;) {
        game.input.MouseShow();
        const float choice =
            RunDialog(game, DialogMode::MenuTabs, variant.HeldArrows(), enterId, variant.TypedKeys());
        game.input.MouseHide();
        if (choice != EscapeResult && choice != TKeyResult) {
            CueSound(game, SoundEffect::Click);
        }
        if (choice == EscapeResult || choice == kQuitChoice) game.services.EndProgram();
        if (choice == kStartChoice) {
            WaitForMouseButtonsUp(game);
            return;
        }
        if (choice < kFirstPageId || IsVariantTab(game, choice)) {
            const int page = ToInt(choice);
            if (game.menu.tabState[static_cast<std::size_t>(page)] == kShownTab) continue;  // already shown
            ShowPage(game, page);
            RedrawMenu(game, variant);
            continue;
        }
        if (ClickCurrentPage(game, variant, ToInt(choice)) == PageOutcome::Redraw) RedrawMenu(game, variant);
    }
}

}  // namespace

void MainMenu(Game& game, MenuVariant& variant) {
    // The variant hears of the menu left also when the program ends over it.
    try {
        RunMainMenu(game, variant);
    } catch (const ProgramEnd&) {
        variant.MenuLeft(game);
        throw;
    }
    variant.MenuLeft(game);
}

}  // namespace quadrake
