// A player's hand from a script: its clock runs only while his seat leads, and once its last line
// and its last wait have played, the player leaves at his seat's lead.

#include <gtest/gtest.h>

#include "machine/input.h"
#include "machine/screen.h"
#include "machine/services.h"
#include "net/script_hand.h"

namespace quadrake {
namespace {

// The hand "wait 10, key space, wait 20" ends at 30 ms; its player leaves 10 s later on its clock.
TEST(ScriptHand, ThePlayerWhoseHandIsPlayedOutLeavesOnlyWhileHisSeatLeadsAndOnlyAfterAWhile) {
    Screen screen;
    InputState input;
    bool leads = false;
    ScriptHand hand(ParseScript("wait 10\nkey space\nwait 20\n", "hand"), screen, input,
                    [&leads] { return leads; });
    for (int poll = 0; poll < 100; ++poll) hand.Poll();
    hand.Delay(20);
    EXPECT_EQ(hand.ClockSeconds(), 43200) << "the hand's clock stands while another seat leads";
    EXPECT_TRUE(input.keys.empty());

    leads = true;
    for (int poll = 0; poll < 31; ++poll) hand.Poll();
    EXPECT_EQ(input.keys.size(), 1U);
    hand.Delay((kLeaveAfterMs - 10) / 1000);
    EXPECT_NO_THROW(hand.Poll()) << "he stays for 10 s past the hand's end at 30 ms: here 10,021 ms";
    leads = false;
    EXPECT_NO_THROW(hand.Delay(1)) << "his clock stands while another seat leads";
    leads = true;
    EXPECT_NO_THROW(hand.Delay(0.01));
    try {
        hand.Poll();
        ADD_FAILURE() << "the player stays on at 10,032 ms";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
    EXPECT_THROW(hand.Delay(1), ProgramEnd);
    leads = false;
    EXPECT_NO_THROW(hand.Poll()) << "he leaves only while his seat leads";
    EXPECT_NO_THROW(hand.Delay(1));
}

}  // namespace
}  // namespace quadrake
