// The dialog loop, driven by scripted mouse and keyboard input on the menu screen.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_machine.h"
#include "ui/buttons.h"
#include "ui/dialog.h"

namespace quadrake {
namespace {

using testing::TestMachine;

// A script line putting the mouse on a menu pixel: two driver units per pixel across.
std::string MouseAt(int x, int y) {
    return "mouse " + std::to_string(2 * x) + " " + std::to_string(y) + "\n";
}

std::vector<std::uint8_t> Snapshot(const Screen& screen) {
    return {screen.Pixels().begin(), screen.Pixels().end()};
}

// The results screen's OK button, id 1, framed (205, 121)-(235, 130).
void AddOkButton(Game& game) {
    AddButton(game, "OK", 205, 120, 20, 15, ButtonLook::Raised, TextStyle::Shadow, 1);
}

void ExpectOkFrame(const Screen& screen, bool sunken) {
    const int light = sunken ? 8 : 15;
    const int dark = sunken ? 15 : 8;
    EXPECT_EQ(screen.Pixel(205, 121), light);
    EXPECT_EQ(screen.Pixel(234, 121), light);
    EXPECT_EQ(screen.Pixel(205, 130), light);
    EXPECT_EQ(screen.Pixel(235, 121), dark);
    EXPECT_EQ(screen.Pixel(235, 130), dark);
    EXPECT_EQ(screen.Pixel(206, 130), dark);
}

TEST(HitTestButtons, HighestIdWinsWhereRectanglesOverlap) {
    TestMachine machine;
    Game& game = *machine.game;
    RegisterHitArea(game, 10, 10, 50, 50, 3);
    RegisterHitArea(game, 30, 30, 80, 80, 8);
    EXPECT_EQ(HitTestButtons(game, 40, 40), 8);
    EXPECT_EQ(HitTestButtons(game, 20, 20), 3);
    EXPECT_EQ(HitTestButtons(game, 70, 70), 8);
    EXPECT_EQ(HitTestButtons(game, 90, 90), 0);
}

TEST(HitTestButtons, EdgesAreInside) {
    TestMachine machine;
    Game& game = *machine.game;
    RegisterHitArea(game, 10, 20, 30, 40, 5);
    struct Case {
        int x, y, id;
    };
    for (const Case c : {Case{10, 20, 5}, Case{30, 40, 5}, Case{30, 20, 5}, Case{10, 40, 5}, Case{31, 40, 0},
                         Case{30, 41, 0}, Case{9, 20, 0}, Case{10, 19, 0}}) {
        EXPECT_EQ(HitTestButtons(game, c.y, c.x), c.id) << "(" << c.x << ", " << c.y << ")";
    }
}

TEST(HitTestButtons, SearchesOnlyUpToTheCount) {
    TestMachine machine;
    Game& game = *machine.game;
    RegisterHitArea(game, 10, 20, 30, 40, 5);
    game.ButtonCount = 4;
    EXPECT_EQ(HitTestButtons(game, 30, 20), 0);
}

// The first click is released outside OK and returns nothing; the second returns OK's id.
TEST(RunDialog, ClickPathNeedsPressAndReleaseOnTheSameButton) {
    const std::string clickReleasedOutside =
        MouseAt(220, 125) + "press\nwait 50\n" + MouseAt(100, 100) + "wait 50\nrelease\nwait 50\n";
    const std::string clickOnOk = MouseAt(220, 125) + "press\nwait 50\nrelease\nwait 50\n";
    TestMachine machine(clickReleasedOutside + clickOnOk);
    AddOkButton(*machine.game);
    EXPECT_EQ(RunDialog(*machine.game, DialogMode::Buttons), 1);
    EXPECT_GE(machine.host->NowMs(), 200);
    ExpectOkFrame(machine.screen, false);
}

// Esc while the button is held ends the wait at once and leaves the button sunken; T is not
// looked at then.
TEST(RunDialog, ButtonIsSunkenWhileHeld) {
    TestMachine machine(MouseAt(220, 125) + "press\nwait 50\nkey T\nwait 50\nkey esc\nwait 500\nrelease\n");
    AddOkButton(*machine.game);
    EXPECT_EQ(RunDialog(*machine.game, DialogMode::Buttons), EscapeResult);
    EXPECT_LT(machine.host->NowMs(), 500);
    ExpectOkFrame(machine.screen, true);
    EXPECT_TRUE(machine.inputState.cursorShown);
}

TEST(RunDialog, PressOutsideAndReleaseOnTheButtonReturnsNothing) {
    TestMachine machine(MouseAt(100, 100) + "press\nwait 50\n" + MouseAt(220, 125) +
                        "wait 50\nrelease\nwait 50\nkey esc\nwait 10\n");
    AddOkButton(*machine.game);
    const std::vector<std::uint8_t> before = Snapshot(machine.screen);
    EXPECT_EQ(RunDialog(*machine.game, DialogMode::Buttons), EscapeResult);
    EXPECT_EQ(Snapshot(machine.screen), before);
}

// In the main menu a tab is chosen on the press, while the button is still down, and again by
// the next call as long as it stays down; nothing is drawn. The tabs are ids 1 to 6, the first
// and the last of them PLAYERS and START.
TEST(RunDialog, MenuTabReturnsOnThePress) {
    struct Case {
        const char* label;
        int y, textColour, id;
    };
    for (const Case& c : {Case{"PLAYERS", 44, 15, 1}, Case{" START ", 141, 14, 6}}) {
        SCOPED_TRACE(c.label);
        TestMachine machine(MouseAt(60, c.y + 6) + "press\nwait 1000\nrelease\n");
        AddButton(*machine.game, c.label, 39, c.y, 16, c.textColour, ButtonLook::Raised, TextStyle::Shadow,
                  c.id);
        const std::vector<std::uint8_t> before = Snapshot(machine.screen);
        EXPECT_EQ(RunDialog(*machine.game, DialogMode::MenuTabs), c.id);
        EXPECT_EQ(RunDialog(*machine.game, DialogMode::MenuTabs), c.id);
        EXPECT_LT(machine.host->NowMs(), 1000);
        EXPECT_EQ(Snapshot(machine.screen), before);
    }
}

TEST(RunDialog, MovingOntoATabWhileHeldChoosesIt) {
    TestMachine machine(MouseAt(200, 150) + "press\nwait 100\n" + MouseAt(60, 50) + "wait 100\nrelease\n");
    AddButton(*machine.game, "PLAYERS", 39, 44, 16, 15, ButtonLook::Raised, TextStyle::Shadow, 1);
    EXPECT_EQ(RunDialog(*machine.game, DialogMode::MenuTabs), 1);
    EXPECT_GE(machine.host->NowMs(), 100);
    EXPECT_LT(machine.host->NowMs(), 200);
}

// A page area of the main menu returns at the release and shows no pressed look.
TEST(RunDialog, MenuPageAreaReturnsOnTheRelease) {
    TestMachine machine(MouseAt(155, 75) + "press\nwait 300\nrelease\nwait 10\n");
    RegisterHitArea(*machine.game, 150, 70, 160, 80, 7);
    const std::vector<std::uint8_t> before = Snapshot(machine.screen);
    EXPECT_EQ(RunDialog(*machine.game, DialogMode::MenuTabs), 7);
    EXPECT_GE(machine.host->NowMs(), 300);
    EXPECT_EQ(Snapshot(machine.screen), before);
}

TEST(RunDialog, EscWhileAPageAreaIsHeld) {
    TestMachine machine(MouseAt(155, 75) + "press\nwait 50\nkey esc\nwait 500\nrelease\n");
    RegisterHitArea(*machine.game, 150, 70, 160, 80, 7);
    EXPECT_EQ(RunDialog(*machine.game, DialogMode::MenuTabs), EscapeResult);
    EXPECT_LT(machine.host->NowMs(), 500);
}

// Outside the main menu the ids 1 to 6 are buttons like any other: chosen at the release.
TEST(RunDialog, ButtonsModeWaitsForTheReleaseOnTabIdsToo) {
    TestMachine machine(MouseAt(60, 50) + "press\nwait 300\nrelease\nwait 10\n");
    AddButton(*machine.game, "PLAYERS", 39, 44, 16, 15, ButtonLook::Raised, TextStyle::Shadow, 1);
    EXPECT_EQ(RunDialog(*machine.game, DialogMode::Buttons), 1);
    EXPECT_GE(machine.host->NowMs(), 300);
}

TEST(RunDialog, KeysWhileWaitingForAPress) {
    struct Case {
        const char* keys;
        float result;
    };
    const Case cases[] = {
        {"key t\n", TKeyResult},
        {"key T\n", TKeyResult},
        {"key a\nkey enter\nkey up\nkey space\nkey T\n", TKeyResult},
        {"key x\nkey esc\n", EscapeResult},
    };
    for (const DialogMode mode : {DialogMode::Buttons, DialogMode::MenuTabs}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(mode) << ", " << c.keys);
            TestMachine machine(std::string(c.keys) + "wait 10\n");
            EXPECT_EQ(RunDialog(*machine.game, mode), c.result);
        }
    }
}

// Extras mode gives Enter an id to choose; the keys before it are passed over as ever.
TEST(RunDialog, EnterChoosesTheIdGivenForIt) {
    struct Case {
        const char* keys;
        float result;
    };
    const Case cases[] = {
        {"key enter\n", 6},
        {"key a\nkey up\nkey space\nkey enter\n", 6},
        {"key esc\nkey enter\n", EscapeResult},
        {"key enter\nkey t\n", 6},
    };
    for (const DialogMode mode : {DialogMode::Buttons, DialogMode::MenuTabs}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(mode) << ", " << c.keys);
            TestMachine machine(std::string(c.keys) + "wait 10\n");
            EXPECT_EQ(RunDialog(*machine.game, mode, nullptr, 6), c.result);
        }
    }
}

// The mouse reading (50, 100) presses at pixel (51, 51) and releases at (50, 50).
TEST(RunDialog, PressAndReleasePointsDiffer) {
    {
        TestMachine machine("mouse 100 50\npress\nwait 50\nrelease\nwait 50\n");
        RegisterHitArea(*machine.game, 51, 51, 60, 60, 3);
        EXPECT_EQ(RunDialog(*machine.game, DialogMode::MenuTabs), 3);
    }
    struct Case {
        const char* mouse;
        float result;
    };
    for (const Case c : {Case{"mouse 100 50\n", EscapeResult}, Case{"mouse 102 51\n", 7}}) {
        SCOPED_TRACE(c.mouse);
        TestMachine machine(std::string(c.mouse) + "press\nwait 50\nrelease\nwait 50\nkey esc\nwait 10\n");
        RegisterHitArea(*machine.game, 51, 51, 60, 60, 7);
        EXPECT_EQ(RunDialog(*machine.game, DialogMode::Buttons), c.result);
    }
}

// Odd mouse x: the press at mx / 2 + 1 and the release at mx / 2, both rounded to the even
// neighbour. Area 7 holds both points; area 8 holds where a rounding upwards would land.
TEST(RunDialog, HalfPixelsRoundToEven) {
    struct Case {
        int mouseX;
        int area7Left, area7Right;
        int area8Column;
    };
    for (const Case c : {Case{1, 0, 2, 1}, Case{3, 2, 2, 3}, Case{5, 2, 4, 3}}) {
        SCOPED_TRACE(c.mouseX);
        TestMachine machine("mouse " + std::to_string(c.mouseX) +
                            " 100\npress\nwait 10\nrelease\nwait 10\nkey esc\nwait 10\n");
        RegisterHitArea(*machine.game, c.area7Left, 0, c.area7Right, 199, 7);
        RegisterHitArea(*machine.game, c.area8Column, 0, c.area8Column, 199, 8);
        EXPECT_EQ(RunDialog(*machine.game, DialogMode::Buttons), 7);
    }
}

}  // namespace
}  // namespace quadrake
