// The kept settings in the game: start-up in extras mode starts from them, --players over them,
// and the main menu tells the program each time it is left, with the settings as it leaves them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extras/player_kinds.h"
#include "game/start_up.h"
#include "menus/main_menu.h"
#include "settings/settings_format.h"
#include "support/menu_session.h"
#include "support/test_machine.h"
#include "support/variant_of.h"
#include "ui/font.h"

namespace quadrake::testing {
namespace {

// Checks how kept settings enter the game at start-up and how they leave it through the main menu.
// The first test hands StartUp kept settings and starting types, then compares the resulting game
// settings with a table. The second drives the real menu with a click script and collects what the
// menuLeft callback reports. Each run builds its own machine, and what StartUp is to take must be
// in game.extras before the call.
KeptSettings FourSharpPlayers() {
    KeptSettings kept;
    kept.numPlayers = 4;
    kept.missileColour = std::array<float, 5>{0, 8, 9, 10, 11};
    kept.playerType = std::array<float, 5>{0, kSharpType, kSharpType, kSharpType, kSharpType};
    kept.gravity = 20.5f;
    kept.traceOn = true;
    kept.erosionFactor = 0.85f;
    kept.matchLength = 5;
    kept.damage = true;
    return kept;
}

TEST(KeptSettingsGame, StartUpTakesThemInExtrasModeAndPlayersOverThem) {
    struct Case {
        const char* name;
        bool extras;
        std::vector<float> startingTypes;
        KeptSettings kept;
        float numPlayers;
        std::array<float, 5> playerType;
        float gravity;
        int matchLength;
    };
    // Every field but gravity stays unset, so its case expects the game's defaults elsewhere: 2
    // players, all human, and a match of 1.
    KeptSettings onlyGravity;
    onlyGravity.gravity = 1.5f;
    // Slot 0 of each array holds no player; player 1 is in slot 1. In the second case two starting
    // types cut the 4 kept players to 2 and put types 1 and 2 in the first two player slots, while
    // slots 3 and 4 still show the kept type 4.
    const std::vector<Case> cases{
        {"kept", true, {}, FourSharpPlayers(), 4, {0, 4, 4, 4, 4}, 20.5f, 5},
        {"--players over them",
         true,
         {kHumanType, kEasyType},
         FourSharpPlayers(),
         2,
         {0, 1, 2, 4, 4},
         20.5f,
         5},
        {"only gravity", true, {}, onlyGravity, 2, {0, 1, 1, 1, 1}, 1.5f, 1},
        {"classic mode", false, {}, FourSharpPlayers(), 2, {0, 1, 1, 1, 1}, 9.8f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine machine("", 0);
        Game& game = *machine.game;
        game.extras.startingTypes = c.startingTypes;
        game.extras.kept = c.kept;
        StartUp(game, *VariantOf(c.extras));
        EXPECT_EQ(game.settings.numPlayers, c.numPlayers);
        EXPECT_EQ(game.settings.playerType, c.playerType);
        EXPECT_EQ(game.settings.gravity, c.gravity);
        EXPECT_EQ(game.extras.matchLength, c.matchLength);
        // Of the two kept sets only FourSharpPlayers sets traceOn, so this flag tells whether that
        // whole set should have arrived; otherwise the defaults after each colon apply.
        const bool kept = c.extras && c.kept.traceOn;
        EXPECT_EQ(game.settings.trace, kept ? Trace::On : Trace::Off);
        EXPECT_EQ(game.settings.erosionFactor, kept ? 0.85f : 0.98f);
        EXPECT_EQ(game.settings.missileColour[1], kept ? 8.0f : 15.0f);
        EXPECT_EQ(game.extras.damage, kept);
    }
}

// One visit to the main menu driven by the script; the settings the program heard of, each time.
std::vector<KeptSettings> MenuLeavings(const std::string& script, bool extras) {
    TestMachine machine(script, 0);
    Game& game = *machine.game;
    game.programDir = BuiltProgramDir();
    const std::unique_ptr<Variant> variant = VariantOf(extras);
    StartUp(game, *variant);
    ReadFontFile(game, "quadrake.fod");
    std::vector<KeptSettings> heard;
    // Hooked up after StartUp, so that only what the menu itself reports is collected.
    game.menuLeft = [&] { heard.push_back(KeptSettingsOf(game)); };
    game.screen.SetScreenMode(kMenuMode);
    // The program can end from inside the menu; the end is caught here so that what was heard
    // until then still comes back.
    try {
        MainMenu(game, *variant);
    } catch (const ProgramEnd&) {
    }
    return heard;
}

TEST(KeptSettingsGame, TheMenuTellsItIsLeftHoweverItIsLeft) {
    // Start-up gives 2 players and this click makes them 3, so the 3 expected below shows that the
    // callback sees the changed settings, not those the menu opened with.
    const Point morePlayers{215, 97};
    const std::string third = ClickAt(morePlayers);
    struct Case {
        const char* name;
        std::string script;
    };
    const std::vector<Case> cases{
        {"START", third + ClickAt(kStartTab)},
        {"QUIT", third + ClickAt(kQuitTab)},
        {"Esc", third + "key esc\nwait 10\n"},
        {"the program ended over it", third + "wait 10\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<KeptSettings> heard = MenuLeavings(c.script, true);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].numPlayers, 3.0f);
        EXPECT_TRUE(MenuLeavings(c.script, false).empty()) << "in the classic game";
    }
}

}  // namespace
}  // namespace quadrake::testing
