// A human turn of extras mode steered from the keyboard: the arrows move the aim by the mouse's
// steps (ten with Shift), around the circle for the rotation; Page Up and Page Down move the power
// by whole units; Space and Enter fire; Esc asks whether to leave the battle.

#include "extras/keyboard_aim.h"
#include "headless/script_files.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "aiming/human_turn.h"
#include "extras/arsenal.h"
#include "extras/extras_machine.h"
#include "extras/player_kinds.h"
#include "support/cell_text.h"

namespace quadrake::testing {
namespace {

// A battle of two humans on a seeded battlefield, player 1 about to aim from the mouse position
// (y, x) he left at his last turn; the keys of the script are typed 10 ms apart from time 0.
struct SteeredTurn {
    // Sets the turn up without running it. The two mouse arguments are counts of steps, 480 to the
    // quarter circle of elevation and 640 to the full rotation. They go into player 1's entry,
    // where the turn picks up its aim. A test may still change the power or the arsenal, or call
    // Replace, before the turn is played.
    SteeredTurn(const std::vector<std::string>& keys, int mouseY = 0, int mouseX = 0)
        : battle(kHumanType, 7) {
        Game& game = battle.game();
        game.aim.aimMouseY[1] = static_cast<std::int16_t>(mouseY);
        game.aim.aimMouseX[1] = static_cast<std::int16_t>(mouseX);
        std::string script;
        for (const std::string& key : keys) script += "key " + key + "\nwait 10\n";
        Replace(script);
    }

    // The battle's machine with a script of its own; the fixture's machine has none.
    void Replace(const std::string& script) {
        // The host attached last is the one the turn reads, so a test with its own script calls
        // Replace after the constructor and before the turn. The closing wait and quit stop a turn
        // that no key has ended, so a broken case fails instead of waiting on.
        Machine& machine = battle.extras.machine;
        machine.Attach(std::make_unique<HeadlessHost>(ScriptPlayer(
            ParseScript(script + "wait 100000\nquit\n", "keys"), machine.screen, machine.inputState,
            PngAndJsonFiles(machine.screen, [] { return nlohmann::json{}; }))));
    }

    // SteerByKey is what gives the turn its extra keys. HumanTurn called without it leaves them
    // unheard, as a later test checks.
    void Play() { HumanTurn(battle.game(), SteerByKey); }

    ComputerBattle battle;
};

TEST(KeyboardAimTest, ArrowsMoveTheAimByTheMousesStepsAndTheRotationGoesAround) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        int fromY, fromX;
        int toY, toX;
    };
    // Elevation is clamped, rotation wraps. From 475, ten steps up would make 485, so the aim
    // stops at 479 and one more up changes nothing. From 622, twice ten steps right make 642,
    // which is 2 once 640 is taken off; from 4, ten steps left make -6, which becomes 634.
    const std::vector<Case> cases = {
        {"up raises by one step", {"up"}, 0, 0, 1, 0},
        {"down lowers by one step", {"up", "up", "down"}, 0, 0, 1, 0},
        {"Shift and up: ten steps", {"shift-up"}, 5, 0, 15, 0},
        {"Shift and down: ten steps", {"shift-down"}, 100, 0, 90, 0},
        {"the elevation stops at 0", {"down", "shift-down"}, 3, 0, 0, 0},
        {"the elevation stops at the bottom", {"shift-up", "up"}, 475, 0, 479, 0},
        {"right turns by one step", {"right"}, 0, 100, 0, 101},
        {"left turns back", {"left", "left"}, 0, 100, 0, 98},
        {"left from 0 goes on to 359.4375", {"left"}, 0, 0, 0, 639},
        {"right from 359.4375 goes on to 0", {"right"}, 0, 639, 0, 0},
        {"Shift and right: 350 to 3.9375 degrees", {"shift-right", "shift-right"}, 0, 622, 0, 2},
        {"Shift and left: around the other way", {"shift-left"}, 0, 4, 0, 634},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> keys = c.keys;
        // Firing is what makes HumanTurn return, so each case needs this last key before its
        // results can be read.
        keys.emplace_back("enter");
        SteeredTurn turn(keys, c.fromY, c.fromX);
        turn.Play();
        const Game& game = turn.battle.game();
        EXPECT_EQ(game.aim.aimMouseY[1], c.toY);
        EXPECT_EQ(game.aim.aimMouseX[1], c.toX);
        // The shot takes the aim the keys set, and the pointer is where that aim is.
        EXPECT_EQ(game.players.elevation[1], static_cast<float>(c.toY) * 90 / 480);
        // Exact comparison of floats works here because a step is 9/16 of a degree in rotation and
        // 3/16 in elevation, both exact in binary: 639 * 360 / 640 is exactly 359.4375.
        EXPECT_EQ(game.players.rotation[1], static_cast<float>(c.toX) * 360 / 640);
        EXPECT_EQ(turn.battle.extras.machine.inputState.mouse.y, c.toY);
        EXPECT_EQ(turn.battle.extras.machine.inputState.mouse.x, c.toX);
        EXPECT_FALSE(game.extras.leavingBattle);
    }
}

TEST(KeyboardAimTest, PowerKeysAndTheKeysThatFire) {
    struct Case {
        const char* name;
        float fromPower;
        std::vector<std::string> keys;
        float power;
    };
    // A step that would pass a limit lands on it: 49.5 and one more gives 50, not 50.5, and 0.5
    // less one gives 0. The small steps are tenths, so 20.3 less 1 and plus 0.1 gives 19.4.
    const std::vector<Case> cases = {
        {"Page Up: one more", 15, {"pgup", "enter"}, 16},
        {"Page Down: one less", 15, {"pgdn", "pgdn", "space"}, 13},
        {"Page Up stops at 50", 49.5f, {"pgup", "pgup", "enter"}, 50},
        {"Page Down stops at 0", 0.5f, {"pgdn", "enter"}, 0},
        {"= counts as +", 15, {"=", "=", "enter"}, 15.2f},
        {"+ and - as in the classic game", 15, {"+", "-", "-", "enter"}, 14.9f},
        {"whole and tenth steps together", 20.3f, {"pgdn", "+", "space"}, 19.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SteeredTurn turn(c.keys);
        // The constructor presets only the mouse, so the starting power is written here, before
        // the turn reads it.
        turn.battle.game().players.power[1] = c.fromPower;
        turn.Play();
        // The match is exact, so steps of a tenth may leave no rounding drift: two of them from 15
        // must give the very float written as 15.2f.
        EXPECT_EQ(turn.battle.game().players.power[1], c.power);
    }
}

TEST(KeyboardAimTest, TheMouseStillAimsAndArrowsGoOnFromWhereItIs) {
    SteeredTurn turn({});
    // The script's mouse command takes x before y. The arrows first move the aim away from (200,
    // 300), then the mouse sets it to x 60, y 50, dropping those steps, and the last arrow makes x
    // 59.
    turn.Replace(
        "mouse 200 300\nwait 10\nkey up\nkey right\nwait 10\nmouse 60 50\nwait 10\nkey left\nwait 10\nkey "
        "enter\n");
    turn.Play();
    const Game& game = turn.battle.game();
    EXPECT_EQ(game.aim.aimMouseY[1], 50);
    EXPECT_EQ(game.aim.aimMouseX[1], 59);
}

TEST(KeyboardAimTest, WithoutTheKeysOfExtrasModeArrowsEnterAndSpaceDoNothing) {
    SteeredTurn turn({});
    // The same keys that steer, choose, fire or ask in the other tests, here all unheard. As Enter
    // and Space do not fire, the mouse press at the end has to finish the turn.
    turn.Replace(
        "key up\nkey shift-right\nkey pgup\nkey =\nkey enter\nkey space\nkey tab\nkey shift-tab\nwheel "
        "down\nkey esc\nwait 20\nkey y\nwait 20\npress\nrelease\n");
    Game& game = turn.battle.game();
    StockArsenal(game);
    HumanTurn(game);
    EXPECT_EQ(game.aim.aimMouseY[1], 0);
    EXPECT_EQ(game.aim.aimMouseX[1], 0);
    EXPECT_EQ(game.players.power[1], 15);
    EXPECT_EQ(game.extras.arsenal.chosen[1], 0);
    EXPECT_FALSE(game.extras.leavingBattle);
}

// Each case starts with the missile, weapon 0, chosen. The search goes round in both directions
// and skips weapons with a stock of 0, except the missile, which can be chosen whatever its entry
// says and is shown without a count.
TEST(KeyboardAimTest, TabShiftTabAndTheWheelChooseTheWeaponPastThoseOutOfStock) {
    struct Case {
        const char* name;
        std::string script;        // before the shot
        std::array<int, 6> stock;  // the missile's first
        int chosen;
        std::string row;  // row 4, columns 56 to 80, once chosen
    };
    const std::array<int, 6> full{0, 2, 2, 2, 2, 2};
    const std::vector<Case> cases = {
        {"Tab: the next", "key tab\n", full, 1, "WEAPON: BIG SHOT  2"},
        {"Tab twice", "key tab\nkey tab\n", full, 2, "WEAPON: CLUSTER  2"},
        {"Shift+Tab from the missile goes round to the last", "key shift-tab\n", full, 5,
         "WEAPON: DIGGER  2"},
        {"Tab from the last goes round to the missile", "key shift-tab\nwait 10\nkey tab\n", full, 0,
         "WEAPON: MISSILE"},
        {"past those out of stock", "key tab\n", {0, 0, 0, 1, 2, 2}, 3, "WEAPON: ROLLER  1"},
        {"back past those out of stock", "key shift-tab\n", {0, 2, 2, 2, 0, 0}, 3, "WEAPON: ROLLER  2"},
        {"only the missile left",
         "key tab\nkey shift-tab\nkey shift-tab\n",
         {0, 0, 0, 0, 0, 0},
         0,
         "WEAPON: MISSILE"},
        {"the wheel down: the next", "wheel down\nwait 10\nwheel down\n", full, 2, "WEAPON: CLUSTER  2"},
        {"the wheel up: the one before", "wheel up\n", full, 5, "WEAPON: DIGGER  2"},
        {"notches between two looks add up", "wheel down\nwheel down\nwheel down\nwheel up\n", full, 2,
         "WEAPON: CLUSTER  2"},
    };
    const CellText cells;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SteeredTurn turn({});
        Game& game = turn.battle.game();
        StockArsenal(game);
        // This comes after StockArsenal so that the case's own figures are the ones in force for
        // player 1.
        game.extras.arsenal.stock[1] = c.stock;
        turn.Replace(c.script + "wait 10\nkey enter\n");
        turn.Play();
        EXPECT_EQ(game.extras.arsenal.chosen[1], c.chosen);
        // Padding to the full 25 columns also checks that a shorter name wipes out a longer one:
        // WEAPON: MISSILE fills 15 columns where WEAPON: BIG SHOT  2 filled 19.
        EXPECT_EQ(cells.Row(game.screen, 4, 56, 25), c.row + std::string(25 - c.row.size(), ' '));
        EXPECT_EQ(game.extras.arsenal.chosen[2], 0);
    }
}

// A copy of the pixels, so that two whole screens can be compared with a plain equality.
std::vector<std::uint8_t> ScreenOf(const Game& game) {
    return {game.screen.Pixels().begin(), game.screen.Pixels().end()};
}

TEST(KeyboardAimTest, EscAsksAndYLeavesTheBattle) {
    for (const char* yes : {"y", "Y"}) {
        // Enter is among the keys typed at the question: if it still fired, the turn would end
        // with leavingBattle false. The x shows that a key which is no answer leaves the question
        // standing.
        SteeredTurn turn({"esc", "up", "enter", "x", yes});
        turn.Play();
        const Game& game = turn.battle.game();
        EXPECT_TRUE(game.extras.leavingBattle);
        // The keys typed while the question waits for its answer steer nothing.
        EXPECT_EQ(game.aim.aimMouseY[1], 0);
        const CellText cells;
        EXPECT_EQ(cells.Row(game.screen, 15, 30, 21), "LEAVE THE BATTLE? Y/N");
    }
}

TEST(KeyboardAimTest, NOrEscGoesOnWithNothingChanged) {
    // The reference for the cases below: one step up and a shot, with no question asked.
    SteeredTurn plain({"up", "enter"});
    plain.Play();
    for (const char* no : {"n", "N", "esc"}) {
        SCOPED_TRACE(no);
        // The first up falls while the question is open and must be lost; if it counted, the
        // elevation would end at 2 steps instead of 1.
        SteeredTurn turn({"esc", "up", no, "up", "enter"});
        turn.Play();
        const Game& game = turn.battle.game();
        EXPECT_FALSE(game.extras.leavingBattle);
        EXPECT_EQ(game.aim.aimMouseY[1], 1);
        // Equal pixels mean that the question has been taken off the screen and whatever lay
        // beneath it is back.
        EXPECT_EQ(ScreenOf(game), ScreenOf(plain.battle.game()));
    }
}

}  // namespace
}  // namespace quadrake::testing
