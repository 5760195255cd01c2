/*
 * Checks the mouse limits of each screen mode and how Input hands keys, buttons and the cursor
 * state to a program. The tests fill InputState directly or from the host's poll hook, then read
 * it through Input. Reading keys or buttons polls the host once per call, while reading or moving
 * the mouse does not; the host's counters prove which happened.
 */
#include "machine/input.h"

#include <gtest/gtest.h>

#include "machine/screen.h"
#include "support/test_host.h"

namespace quadrake {
namespace {

using testing::TestHost;

// Rows come first, in the same order as MoveMouse takes its arguments.
struct MoveCase {
    int mode;
    int y, x;                  // as asked for
    int expectedY, expectedX;  // as the driver keeps it
};

class MoveMouseTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveMouseTest, ClampsToTheDriverRangeOfTheMode) {
    const MoveCase& c = GetParam();
    InputState state;
    state.MoveMouse(c.y, c.x, c.mode);
    EXPECT_EQ(state.mouse.y, c.expectedY);
    EXPECT_EQ(state.mouse.x, c.expectedX);
}

// Row 479 is valid in battle mode but becomes 199 in menu mode. The last case uses the extremes of
// int, written as -2147483647 - 1 because 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Modes, MoveMouseTest,
    ::testing::Values(MoveCase{kMenuMode, 100, 300, 100, 300}, MoveCase{kMenuMode, 199, 639, 199, 639},
                      MoveCase{kMenuMode, 200, 640, 199, 639}, MoveCase{kMenuMode, 479, 100, 199, 100},
                      MoveCase{kMenuMode, -1, -5, 0, 0}, MoveCase{kBattleMode, 479, 639, 479, 639},
                      MoveCase{kBattleMode, 480, 10, 479, 10}, MoveCase{kBattleMode, 300, 100000, 300, 639},
                      MoveCase{kBattleMode, -2147483647 - 1, 2147483647, 0, 639}));

TEST(MouseRange, LargestDriverUnits) {
    // Columns run to 639 even in the 320-pixel mode, so there two units make one pixel.
    EXPECT_EQ(MouseRangeX(kMenuMode), 639);
    EXPECT_EQ(MouseRangeX(kBattleMode), 639);
    EXPECT_EQ(MouseRangeY(kMenuMode), 199);
    EXPECT_EQ(MouseRangeY(kBattleMode), 479);
}

class InputTest : public ::testing::Test {
protected:
    Screen screen;
    InputState state;
    TestHost host;
    // Declared last because it is built from the three members above, which must exist first.
    Input input{state, screen, host};
};

TEST_F(InputTest, PollKeyGivesTheOldestKeyAndNeverWaits) {
    EXPECT_EQ(input.PollKey(), "");
    state.keys.push_back("a");
    // An extended key is one entry of two bytes and comes out whole; the length keeps its leading
    // zero byte.
    state.keys.push_back(std::string("\0\x48", 2));
    EXPECT_EQ(input.PollKey(), "a");
    EXPECT_EQ(input.PollKey(), std::string("\0\x48", 2));
    EXPECT_EQ(input.PollKey(), "");
    // Each of the four calls polled, even those that found a key already waiting.
    EXPECT_EQ(host.polls, 4);
}

TEST_F(InputTest, PollKeySeesAKeyThatArrivesDuringItsPoll) {
    // The key exists only once the poll has run, so PollKey has to poll before it looks at the
    // queue.
    host.onPoll = [this] {
        state.keys.push_back("+");
        host.onPoll = nullptr;
    };
    EXPECT_EQ(input.PollKey(), "+");
}

TEST_F(InputTest, MouseButtonsShowAQuickClickOnce) {
    // Both press and release happen inside one poll, so only the latch still knows of the click.
    // Reading clears it, and the second call gives 0.
    host.onPoll = [this] {
        state.PressButton(kLeftButton);
        state.ReleaseButton(kLeftButton);
        host.onPoll = nullptr;
    };
    EXPECT_EQ(input.MouseButtons(), kLeftButton);
    EXPECT_EQ(input.MouseButtons(), 0);
}

TEST_F(InputTest, MouseButtonsShowAHeldButtonAtEveryPoll) {
    state.PressButton(kRightButton);
    EXPECT_EQ(input.MouseButtons(), kRightButton);
    EXPECT_EQ(input.MouseButtons(), kRightButton);
    state.PressButton(kMiddleButton);
    state.ReleaseButton(kRightButton);
    // The right button's latch was cleared by the earlier reads, so its release shows at once.
    EXPECT_EQ(input.MouseButtons(), kMiddleButton);
    state.ReleaseButton(kMiddleButton);
    EXPECT_EQ(input.MouseButtons(), 0);
    EXPECT_EQ(host.polls, 4);
}

TEST_F(InputTest, MouseReadDoesNotPollAndFollowsTheModeRange) {
    screen.SetScreenMode(kBattleMode);
    state.MoveMouse(400, 620, kBattleMode);
    EXPECT_EQ(input.MouseRead().y, 400);
    screen.SetScreenMode(kMenuMode);
    const MousePosition position = input.MouseRead();
    // No move follows the mode change: the read itself brings row 400 down to 199, while column
    // 620 fits both modes.
    EXPECT_EQ(position.y, 199);
    EXPECT_EQ(position.x, 620);
    EXPECT_EQ(host.polls, 0);
}

TEST_F(InputTest, CursorShowAndHideNeedNotBePaired) {
    EXPECT_FALSE(state.cursorShown);
    input.MouseShow();
    // Shown is a flag, not a count, so one hide undoes two shows.
    input.MouseShow();
    input.MouseHide();
    EXPECT_FALSE(state.cursorShown);
    input.MouseHide();
    input.MouseShow();
    EXPECT_TRUE(state.cursorShown);
}

TEST_F(InputTest, MouseMoveClampsAndTellsTheHost) {
    input.MouseMove(250, 700);  // mode 13: y at most 199
    EXPECT_EQ(input.MouseRead().y, 199);
    EXPECT_EQ(input.MouseRead().x, 639);
    EXPECT_EQ(host.mouseMoves, 1);
    EXPECT_EQ(host.polls, 0);
}

}  // namespace
}  // namespace quadrake
