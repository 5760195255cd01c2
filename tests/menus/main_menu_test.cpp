/*
 * Plays scripted key and mouse input through whole menu sessions and checks what is left at the
 * end: the page shown, the looks of the six tabs, the settings, the button table and the screen. A
 * MenuSession takes a script and, in some tests, a function that adjusts the settings, and is then
 * asked how and when it ended. Tests with a table of cases start new sessions for each case, so
 * nothing carries over from one to the next. Effects are judged against golden pictures, fixed
 * values, or a second session that lacks the input in question.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/golden.h"
#include "support/menu_session.h"

namespace quadrake::testing {
namespace {

using TabLooks = std::array<std::int16_t, 6>;

// Tab ids start at 1 while the result starts at 0, so looks[0] is tab 1 (players) and looks[5] is
// tab 6. Returning a std::array lets a test compare all six at once.
TabLooks TabStates(const Game& game) {
    TabLooks looks{};
    for (std::size_t i = 0; i < looks.size(); ++i) looks[i] = game.menu.tabState[i + 1];
    return looks;
}

// Uses EXPECT, not ASSERT, so one run reports every field that differs. The comparison is exact
// for gravity and erosionFactor too, so both sessions must have reached their values by the same
// steps.
void ExpectSameSettings(const GameSettings& a, const GameSettings& b) {
    EXPECT_EQ(a.numPlayers, b.numPlayers);
    EXPECT_EQ(a.missileColour, b.missileColour);
    EXPECT_EQ(a.selectedPlayer, b.selectedPlayer);
    EXPECT_EQ(a.gravity, b.gravity);
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_EQ(a.erosionFactor, b.erosionFactor);
    EXPECT_EQ(a.playerType, b.playerType);
    EXPECT_EQ(a.landscape, b.landscape);
    EXPECT_EQ(a.hillHeight, b.hillHeight);
}

TEST(MainMenuTest, OpensOnThePlayersPageWithItsTabPressed) {
    MenuSession session("");
    EXPECT_EQ(session.endStatus, 0);
    EXPECT_EQ(session.game().menu.currentPage, 1);
    // The parentheses around the braced TabLooks are needed: the preprocessor would otherwise take
    // its commas as separators between macro arguments.
    EXPECT_EQ(TabStates(session.game()), (TabLooks{1, 0, 0, 0, 0, 0}));
    // The six tabs, one under the other, all ending at x 90.
    const std::vector<int> tabRows{44, 59, 74, 100, 115, 141};
    const ButtonTable& buttons = session.game().buttons;
    // Each clickable area starts one pixel below its tab's row and spans ten rows: the tab at 44
    // takes y 45 to 54, the one at 141 takes y 142 to 151.
    for (std::size_t i = 0; i < tabRows.size(); ++i) {
        SCOPED_TRACE("tab " + std::to_string(i + 1));
        EXPECT_EQ(buttons.x1[i + 1], 39);
        EXPECT_EQ(buttons.x2[i + 1], 90);
        EXPECT_EQ(buttons.y1[i + 1], tabRows[i] + 1);
        EXPECT_EQ(buttons.y2[i + 1], tabRows[i] + 10);
    }
    ExpectScreenMatchesGolden(session.screen(), "menu_players");
}

TEST(MainMenuTest, EachPageTabShowsItsPageAndIsTheOnlyTabPressed) {
    struct Case {
        Point tab;
        float page;
        TabLooks looks;
        std::string golden;
    };
    const std::vector<Case> cases{
        {kPhysicsTab, 2, {0, 1, 0, 0, 0, 0}, "menu_physics"},
        {kGeologyTab, 3, {0, 0, 1, 0, 0, 0}, "menu_geology"},
        {kAboutTab, 4, {0, 0, 0, 1, 0, 0}, "menu_about"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // Each page is reached straight from the players page, so a tab that stays pressed after
        // the change shows up as a 1 in the first place of the looks.
        MenuSession session(ClickAt(c.tab));
        EXPECT_EQ(session.game().menu.currentPage, c.page);
        EXPECT_EQ(TabStates(session.game()), c.looks);
        ExpectScreenMatchesGolden(session.screen(), c.golden);
    }
}

TEST(MainMenuTest, ComingBackToThePlayersPageShowsItAsAtTheOpening) {
    MenuSession session(ClickAt(kPhysicsTab) + ClickAt(kGeologyTab) + ClickAt(kAboutTab) +
                        ClickAt(kPlayersTab));
    EXPECT_EQ(session.game().menu.currentPage, 1);
    EXPECT_EQ(TabStates(session.game()), (TabLooks{1, 0, 0, 0, 0, 0}));
    // The golden picture is the one used for the opening screen, so anything the three other pages
    // left behind on the screen would make this fail.
    ExpectScreenMatchesGolden(session.screen(), "menu_players");
}

TEST(MainMenuTest, EscAndQuitEndTheProgramAtOnce) {
    struct Case {
        std::string name;
        std::string script;
    };
    // The middle of the physics page's gravity up arrow, whose area is x 242 to 248 and y 64 to
    // 70.
    const Point gravityUp{245, 67};
    const std::vector<Case> cases{
        {"Esc", "key esc\n"},
        {"QUIT", ClickAt(kQuitTab)},
        {"Esc on the geology page", ClickAt(kGeologyTab) + "key esc\n"},
        {"Esc while the gravity arrow is held",
         ClickAt(kPhysicsTab) + MouseAt(gravityUp) + "press\nwait 100\nkey esc\nwait 100\nrelease\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Had the menu gone on, this later click would open the about page.
        MenuSession session(c.script + "wait 1000\n" + ClickAt(kAboutTab));
        // Ending the program does not count as returning from the menu; START is the way out that
        // sets this flag.
        EXPECT_FALSE(session.returned);
        EXPECT_EQ(session.endStatus, 0);
        // The session must end before the added wait of 1000 ms has passed, so running out of
        // script cannot be mistaken for quitting.
        EXPECT_LT(session.endMs(), ScriptMs(c.script) + 1000);
        EXPECT_NE(session.game().menu.currentPage, 4);
        // In the last case the arrow is down for 100 ms before Esc comes, and that press must not
        // have stepped gravity to 9.9.
        EXPECT_EQ(session.game().settings.gravity, 9.8f);
    }
}

// Each of these inputs leaves the screen and the settings exactly as they were, and the menu
// goes on waiting until the script runs out.
TEST(MainMenuTest, InputsThatMeanNothingChangeNothing) {
    // adjust sets up the settings for a case, before leads to the page wanted, and input is the
    // part that must have no effect. An empty adjust leaves the settings as they are.
    struct Case {
        std::string name;
        std::function<void(GameSettings&)> adjust;
        std::string before;
        std::string input;
    };
    const std::string players = "";
    const std::string physics = ClickAt(kPhysicsTab);
    const std::string geology = ClickAt(kGeologyTab);
    const std::vector<Case> cases{
        {"the T key", {}, players, "key t\nkey T\n"},
        {"Enter (START only in extras mode)", {}, players, "key enter\n"},
        {"the tab of the page shown", {}, players, ClickAt(kPlayersTab)},
        {"the empty palette place", {}, players, ClickAt({276, 86})},
        {"the slot of player 3 with two players", {}, players, ClickAt({160, 87})},
        {"the slot of player 4 with two players", {}, players, ClickAt({220, 87})},
        {"one player fewer at two", {}, players, ClickAt({225, 97})},
        {"one player more at four", [](GameSettings& s) { s.numPlayers = 4; }, players, ClickAt({215, 97})},
        {"the panel outside every control", {}, players, ClickAt({250, 140})},
        {"gravity up at 100", [](GameSettings& s) { s.gravity = 100; }, physics, ClickAt({245, 67})},
        {"gravity down at 0.1", [](GameSettings& s) { s.gravity = 0.1f; }, physics, ClickAt({255, 67})},
        {"players page places on the physics page", {}, physics, ClickAt({267, 77}) + ClickAt({215, 97})},
        {"the slash of the trace switch", {}, geology, ClickAt({209, 68})},
        {"the gaps beside the slash", {}, geology, ClickAt({199, 67}) + ClickAt({218, 67})},
        {"ON while the trace is on", [](GameSettings& s) { s.trace = Trace::On; }, geology,
         ClickAt({188, 67})},
        {"OFF while the trace is off", {}, geology, ClickAt({230, 67})},
        {"erosion up at 20%", [](GameSettings& s) { s.erosionFactor = 0.8f; }, geology, ClickAt({225, 74})},
        {"erosion down at 0%", [](GameSettings& s) { s.erosionFactor = 1; }, geology, ClickAt({235, 74})},
        {"a players slot on the geology page", {}, geology, ClickAt({160, 87})},
        {"the about page", {}, ClickAt(kAboutTab), ClickAt({210, 100}) + ClickAt({200, 50})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The base session runs the same steps without the input, so whatever differs afterwards
        // can only come from that input.
        MenuSession base(c.before + "wait 100\n", c.adjust);
        const std::string script = c.before + "wait 100\n" + c.input + "wait 100\n";
        MenuSession session(script, c.adjust);
        EXPECT_EQ(session.endStatus, 0);
        // Ending no earlier than the script's full length shows that the input did not make the
        // menu quit or start the game.
        EXPECT_GE(session.endMs(), ScriptMs(script));
        EXPECT_TRUE(Differences(base.screen(), session.screen()).empty());
        ExpectSameSettings(base.game().settings, session.game().settings);
        EXPECT_EQ(base.game().menu.currentPage, session.game().menu.currentPage);
        EXPECT_EQ(TabStates(base.game()), TabStates(session.game()));
    }
}

// The table is emptied only when the menu opens: a page shown later registers its own areas over
// the ids it uses, and the areas of the pages shown before it stay in the table under the others,
// which mean nothing to the page now shown.
TEST(MainMenuTest, TheAreasOfAPageShownBeforeStayInTheTable) {
    MenuSession session(ClickAt(kPhysicsTab) + "wait 100\n");
    const Game& game = session.game();
    // Stops here if another page is showing, since the areas checked below would then say nothing
    // about the physics page.
    ASSERT_EQ(game.menu.currentPage, 2);
    // Gathers one button's entries as x1, y1, x2, y2 and plain, so a failed check prints the whole
    // area at once.
    const auto area = [&game](int id) {
        const auto i = static_cast<std::size_t>(id);
        const ButtonTable& table = game.buttons;
        return std::array<int, 5>{table.x1[i], table.y1[i], table.x2[i], table.y2[i], table.plain[i]};
    };
    // The count still covers the players page's highest id, 20, although the physics page's own
    // arrows are only ids 7 and 8.
    EXPECT_EQ(game.ButtonCount, 20);
    // The gravity arrows of the physics page.
    EXPECT_EQ(area(7), (std::array<int, 5>{242, 64, 248, 70, 1}));
    EXPECT_EQ(area(8), (std::array<int, 5>{252, 64, 258, 70, 1}));
    // The players page's palette colour 15, the slots of players 3 and 4 and the count's arrows.
    EXPECT_EQ(area(16), (std::array<int, 5>{275, 80, 279, 84, 1}));
    EXPECT_EQ(area(17), (std::array<int, 5>{139, 83, 191, 91, 1}));
    EXPECT_EQ(area(18), (std::array<int, 5>{199, 83, 251, 91, 1}));
    // The middle of this area, (215, 97), is also clicked on the physics page in
    // InputsThatMeanNothingChangeNothing, where the leftover entry must not add a player.
    EXPECT_EQ(area(19), (std::array<int, 5>{212, 94, 218, 100, 1}));
    EXPECT_EQ(area(20), (std::array<int, 5>{222, 94, 228, 100, 1}));
}

TEST(MainMenuTest, StartReturnsWithTheSettingsAsShownOnceTheButtonIsUp) {
    struct Case {
        std::string name;
        std::string before;
    };
    const std::vector<Case> cases{
        {"players page", ""},
        {"physics page after gravity up", ClickAt(kPhysicsTab) + ClickAt({245, 67})},
        {"geology page after trace on", ClickAt(kGeologyTab) + ClickAt({188, 67})},
        {"about page", ClickAt(kAboutTab)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The finger stays on " START " for 400 ms.
        const double releaseMs = ScriptMs(c.before) + 400;
        // The wait after the release gives a menu that fails to return time to overrun the limit
        // checked below.
        MenuSession session(c.before + MouseAt(kStartTab) + "press\nwait 400\nrelease\nwait 1000\n");
        EXPECT_TRUE(session.returned);
        EXPECT_GE(session.endMs(), releaseMs);
        // Together with the check above this leaves a window of 10 ms: START acts on the release,
        // neither at the press 400 ms earlier nor after the wait that follows.
        EXPECT_LT(session.endMs(), releaseMs + 10);
        // The same steps without START give the settings the player last saw, such as gravity
        // after one step up.
        MenuSession shown(c.before);
        ExpectSameSettings(session.game().settings, shown.game().settings);
    }
}

}  // namespace
}  // namespace quadrake::testing
