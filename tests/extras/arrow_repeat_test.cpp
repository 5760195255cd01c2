// The menus' step arrows held down in extras mode: one step at the release of a short click as in
// the classic game; held past the delay, a step at once and then one every interval, on the game
// clock, and none more at the release.

#include "extras/arrow_repeat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/menu_session.h"
#include "support/variant_of.h"

namespace quadrake::testing {
namespace {

constexpr Point kGravityDown{255, 67};
constexpr Point kGravityUp{245, 67};

// The physics page of the main menu, then the script; the gravity when the script has run out.
float GravityAfter(const std::string& script, bool extras = true) {
    TestMachine machine(ClickAt(kPhysicsTab) + "wait 100\n" + script + "wait 100\n", 0);
    Game& game = *machine.game;
    const std::unique_ptr<Variant> variant = VariantOf(extras);
    game.programDir = BuiltProgramDir();
    StartUp(game, *variant);
    ReadFontFile(game, "quadrake.fod");
    game.screen.SetScreenMode(kMenuMode);
    try {
        MainMenu(game, *variant);
    } catch (const ProgramEnd&) {
    }
    return game.settings.gravity;
}

std::string Hold(Point at, int ms) {
    return MouseAt(at) + "press\nwait " + std::to_string(ms) + "\nrelease\nwait 30\n";
}

TEST(ArrowRepeatTest, AHeldArrowStepsAfterTheDelayAndThenAtEachInterval) {
    static_assert(kArrowRepeatDelay == 0.4f && kArrowRepeatInterval == 0.05f,
                  "the cases count steps of these");
    struct Case {
        const char* name;
        std::string script;
        int steps;  // down from 9.8, in tenths
    };
    const std::vector<Case> cases = {
        {"a click steps once, at the release", ClickAt(kGravityDown), 1},
        {"held shorter than the delay: one step at the release", Hold(kGravityDown, 370), 1},
        {"held past the delay: one step, none at the release", Hold(kGravityDown, 425), 1},
        {"held for 0.4 s and four intervals", Hold(kGravityDown, 625), 5},
        {"two holds, each from its own delay", Hold(kGravityDown, 425) + Hold(kGravityDown, 475), 3},
        {"a click after a hold steps once", Hold(kGravityDown, 625) + ClickAt(kGravityDown), 6},
        {"up and down alike", Hold(kGravityUp, 625) + Hold(kGravityDown, 425), -4},
        {"released off the arrow: no step",
         MouseAt(kGravityDown) + "press\nwait 200\n" + MouseAt({200, 67}) + "wait 500\nrelease\nwait 30\n",
         0},
        {"9.8 to 0.1 in one hold of 5.3 s", Hold(kGravityDown, 5300), 97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(GravityAfter(c.script), 9.8f - 0.1f * static_cast<float>(c.steps), 1e-4);
    }
}

TEST(ArrowRepeatTest, AHoldReleasedAtAnyMomentLeavesTheNextHoldItsOwnDelay) {
    // Released at each millisecond around the first two steps, the hold makes one or two steps;
    // the next hold, shorter than the delay, then makes exactly one, at its release.
    for (int ms = 395; ms <= 460; ++ms) {
        SCOPED_TRACE("held " + std::to_string(ms) + " ms");
        const float first = GravityAfter(Hold(kGravityDown, ms));
        EXPECT_NEAR(GravityAfter(Hold(kGravityDown, ms) + Hold(kGravityDown, 300)), first - 0.1f, 1e-4);
    }
}

TEST(ArrowRepeatTest, InTheClassicGameAHeldArrowStepsOnceAtTheRelease) {
    EXPECT_NEAR(GravityAfter(Hold(kGravityDown, 2000), false), 9.7f, 1e-4);
}

TEST(ArrowRepeatTest, OnlyTheIdsOfStepArrowsRepeat) {
    // One second of polls with the button held over id 7, a step arrow, or id 8, another control.
    TestMachine machine("wait 2000\n", 0);
    Game& game = *machine.game;
    game.buttons.stepArrow.set(7);
    for (const int id : {7, 8}) {
        int steps = 0;
        for (int ms = 0; ms < 1000; ++ms) {
            steps += RepeatHeldArrow(game, id) ? 1 : 0;
            game.input.PollKey();
        }
        EXPECT_EQ(RepeatHeldArrow(game, 0), id == 7) << "id " << id;
        // Steps at 0.4 s, then every 0.05 s: 0.4, 0.45, ... 0.95.
        EXPECT_EQ(steps, id == 7 ? 12 : 0) << "id " << id;
    }
}

}  // namespace
}  // namespace quadrake::testing
