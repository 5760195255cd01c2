// The options of a network room's copy on the command line: which room, and what they exclude.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "support/parse_options.h"

namespace quadrake::testing {
namespace {

// Each row's words go through Parse, and the room that comes out must carry the role of the option
// used and the address as typed. The rows vary the order of the options and use both "--create
// ADDRESS" and "--create=ADDRESS".
TEST(RoomOptions, EachRoomOptionNamesItsRoleAndAddress) {
    struct Case {
        std::vector<std::string> words;
        RoomRole role;
        // Expected whole: the brackets of "[::1]:7000" and the "ABCDE@" before a host stay in the
        // address.
        std::string address;
        bool headless;
    };
    const Case cases[] = {
        {{"--extras", "--create", "host:7000"}, RoomRole::Create, "host:7000", false},
        {{"--extras", "--headless", "--create=[::1]:7000", "--script", "hand.txt"},
         RoomRole::Create,
         "[::1]:7000",
         true},
        {{"--join", "ABCDE@host:7000", "--extras", "--headless", "--script", "hand.txt"},
         RoomRole::Join,
         "ABCDE@host:7000",
         true},
        {{"--extras", "--join", "ABCDE@host:7000"}, RoomRole::Join, "ABCDE@host:7000", false},
        // A spectator has no hand: headless, it needs no script.
        {{"--extras", "--headless", "--watch", "ABCDE@host:7000"}, RoomRole::Watch, "ABCDE@host:7000", true},
        {{"--extras", "--headless", "--watch", "ABCDE@host:7000", "--record", "watched.txt"},
         RoomRole::Watch,
         "ABCDE@host:7000",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const Outcome outcome = Parse(c.words);
        // A refused line leaves options empty, so the test must stop here before the checks below
        // dereference it; the parser's message then tells why.
        ASSERT_TRUE(outcome.options) << outcome.message;
        ASSERT_TRUE(outcome.options->room);
        EXPECT_EQ(outcome.options->room->role, c.role);
        EXPECT_EQ(outcome.options->room->address, c.address);
        EXPECT_EQ(outcome.options->headless, c.headless);
    }
    EXPECT_FALSE(Parse({"--extras"}).options->room) << "no room without a room option";
}

// A refusal has to leave options empty and also give the right reason, so a line refused for some
// other cause still fails the test.
TEST(RoomOptions, ARoomOptionIsRefusedWithWhatTheRoomGivesOrWithoutExtrasMode) {
    struct Case {
        std::vector<std::string> words;
        std::string message;  // a part of the message
    };
    // Rows meant to show an exclusion otherwise keep the rules: the one with --sound-out has both
    // --headless and --script, so neither can be reported as lacking. The --watch row with
    // --script has no --headless, yet "excludes" is expected, not "--script HAND needs
    // --headless".
    const Case cases[] = {
        {{"--create", "host:7000"}, "--create needs --extras"},
        {{"--join", "ABCDE@host:7000"}, "--join needs --extras"},
        {{"--watch", "ABCDE@host:7000"}, "--watch needs --extras"},
        {{"--extras", "--create", "host:7000", "--join", "ABCDE@host:7000"}, "excludes"},
        {{"--extras", "--join", "ABCDE@host:7000", "--watch", "ABCDE@host:7000"}, "excludes"},
        {{"--extras", "--create", "host:7000", "--seed", "5"}, "excludes"},
        {{"--extras", "--join", "ABCDE@host:7000", "--players", "human,sharp"}, "excludes"},
        {{"--extras", "--watch", "ABCDE@host:7000", "--pace", "0"}, "excludes"},
        {{"--extras", "--headless", "--create", "host:7000", "--script", "h", "--sound-out", "s.wav"},
         "excludes"},
        {{"--extras", "--watch", "ABCDE@host:7000", "--script", "hand.txt"}, "excludes"},
        {{"--extras", "--headless", "--join", "ABCDE@host:7000"}, "--headless needs --script HAND"},
        {{"--extras", "--headless", "--create", "host:7000"}, "--headless needs --script HAND"},
        {{"--extras", "--create", "host:7000", "--script", "hand.txt"}, "--script HAND needs --headless"},
        {{"--extras", "--create", ""}, "a value is needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome outcome = Parse(c.words);
        EXPECT_FALSE(outcome.options);
        // Only a part has to match, as find gives npos just when the text is absent. Many rows
        // share "excludes", so the full message is printed to tell them apart.
        EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
    }
}

}  // namespace
}  // namespace quadrake::testing
