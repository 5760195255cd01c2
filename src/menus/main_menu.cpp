#include "menus/main_menu.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "menus/about_page.h"
#include "menus/geology_page.h"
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

struct Tab {
    std::string_view label;
    int y;
    int margin;
    int textColour;
};

// Ids 1 to 6. Every tab ends at x 90: five pixels per character plus the margin.
constexpr int kTabX = 39;
constexpr std::array<Tab, 6> kTabs{{
    {"PLAYERS", 44, 16, 15},
    {"PHYSICS", 59, 16, 15},
    {"GEOLOGY", 74, 16, 15},
    {" ABOUT ", 100, 16, 15},
    {"QUIT", 115, 31, 15},
    {" START ", 141, 16, 14},
}};

constexpr int kPlayersPage = 1;
constexpr int kPhysicsPage = 2;
constexpr int kGeologyPage = 3;
constexpr int kAboutPage = 4;
constexpr float kQuitTab = 5;
constexpr float kStartTab = 6;
constexpr float kFirstPageId = 7;

// tabState holds the look of each tab in the game's numbers: the shown page's tab is sunken.
constexpr auto kShownTab = static_cast<std::int16_t>(ButtonLook::Sunken);

// The menu opens on the players page: choosing who plays and in which colours is what players
// do first before a battle.
constexpr int kOpeningPage = kPlayersPage;

void ShowPage(Game& game, int page) {
    game.menu.tabState.fill(0);
    game.menu.currentPage = static_cast<float>(page);
    game.menu.tabState[static_cast<std::size_t>(page)] = kShownTab;
}

void DrawCurrentPage(Game& game, MenuVariant& variant) {
    switch (ToInt(game.menu.currentPage)) {
    case kPlayersPage: PlayersPage(game, variant); break;
    case kPhysicsPage:
        PhysicsPage(game);
        variant.DrawPhysicsControls(game);
        break;
    case kGeologyPage: GeologyPage(game); break;
    case kAboutPage: AboutPage(game, variant); break;
    default: break;
    }
}

// The about page has nothing to click.
PageOutcome ClickCurrentPage(Game& game, MenuVariant& variant, int id) {
    switch (ToInt(game.menu.currentPage)) {
    case kPlayersPage: return PlayersPageClick(game, variant, id);
    case kPhysicsPage:
        if (variant.PhysicsPageClick(game, id) == PageOutcome::Handled) return PageOutcome::Handled;
        return PhysicsPageClick(game, id);
    case kGeologyPage: return GeologyPageClick(game, id);
    default: return PageOutcome::NotHandled;
    }
}

// The page panel, the tabs and the page, all drawn afresh; the tab column stays as it is.
void RedrawMenu(Game& game, MenuVariant& variant) {
    game.input.MouseHide();
    GameSettings& settings = game.settings;
    if (settings.erosionFactor < 0.8f) settings.erosionFactor = 0.8f;
    if (settings.erosionFactor > 1) settings.erosionFactor = 1;
    FillPanel(game, 130, 40, 290, 160, kPanelColour);
    RaisedFrame(game, 130, 40, 290, 160);
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        const Tab& tab = kTabs[i];
        const int id = static_cast<int>(i) + 1;
        const auto look = static_cast<ButtonLook>(game.menu.tabState[static_cast<std::size_t>(id)]);
        AddButton(game, tab.label, kTabX, tab.y, tab.margin, tab.textColour, look, TextStyle::Shadow, id);
    }
    DrawCurrentPage(game, variant);
}

void OpenMenu(Game& game) {
    game.screen.SetWorldWindow(0, 0, 319, 199, true);
    ShowPage(game, kOpeningPage);
    // Clears the tabs and id 7. Areas that pages of an earlier visit left above id 7 stay, but
    // none of them overlaps an area of the page shown, and the page ignores their ids.
    game.ButtonCount = 7;
    ClearButtons(game);
    FillPanel(game, 30, 40, 100, 160, kPanelColour);
    RaisedFrame(game, 30, 40, 100, 160);
    game.screen.DrawLine(40, 93, 90, 93, 9);
    game.screen.DrawLine(40, 134, 90, 134, 9);
}

// " START " answers as soon as it is pressed, and the battlefield is drawn long before the
// finger leaves the button; the first player's turn would take that held button for a shot.
void WaitForMouseButtonsUp(Game& game) {
    while (game.input.MouseButtons() != 0) {
    }
}

void RunMainMenu(Game& game, MenuVariant& variant) {
    game.services.SetStatus("main menu");
    OpenMenu(game);
    RedrawMenu(game, variant);
    const int enterId = variant.EnterChooses(game, ToInt(kStartTab));
    for (;;) {
        game.input.MouseShow();
        const float choice = RunDialog(game, DialogMode::MenuTabs, variant.HeldArrows(), enterId);
        game.input.MouseHide();
        if (choice != EscapeResult && choice != TKeyResult) {
            CueSound(game, SoundEffect::Click);
        }
        if (choice == EscapeResult || choice == kQuitTab) game.services.EndProgram();
        if (choice == kStartTab) {
            WaitForMouseButtonsUp(game);
            return;
        }
        if (choice < kFirstPageId) {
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
