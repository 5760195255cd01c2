// Extras mode on the command line, and in the first line of a recording.

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "extras/player_kinds.h"
#include "replay/recorder.h"
#include "state/extras.h"
#include "support/parse_options.h"

namespace quadrake::testing {
namespace {

// The two options may come in either order and the type names in any mix of cases:
// "--players=EASY,Fair,sharp" ahead of "--extras" still gives easy, fair, sharp. Without
// "--players" the list stays empty, with extras mode on or off.
TEST(ExtrasOptionsTest, PlayersGivesTheTypesInExtrasMode) {
    struct Case {
        std::vector<std::string> words;
        bool extras;
        std::vector<float> types;
    };
    const std::vector<Case> cases{
        {{}, false, {}},
        {{"--extras"}, true, {}},
        {{"--extras", "--players", "human,sharp"}, true, {kHumanType, kSharpType}},
        {{"--players=EASY,Fair,sharp", "--extras"}, true, {kEasyType, kFairType, kSharpType}},
        {{"--extras", "--players", "sharp,sharp,sharp,sharp"},
         true,
         {kSharpType, kSharpType, kSharpType, kSharpType}},
    };
    for (const Case& c : cases) {
        // The first case has no words, and back() on an empty vector is undefined, so it needs a
        // label of its own.
        SCOPED_TRACE(c.words.empty() ? "no words" : c.words.back());
        const Outcome outcome = Parse(c.words);
        // An ASSERT, as the lines below dereference the options; a failure here ends the whole
        // test, so later cases go unchecked.
        ASSERT_TRUE(outcome.options.has_value()) << outcome.message;
        EXPECT_EQ(outcome.options->extras, c.extras);
        EXPECT_EQ(outcome.options->playerTypes, c.types);
    }
}

TEST(ExtrasOptionsTest, PlayersIsRefusedWithoutExtrasOrWithAListThatIsNoLineUp) {
    // The first list would do with "--extras" beside it. The others fail on their own: one name or
    // five, where two to four make a line-up, an unknown name, an empty item in the middle or at
    // the end, a space for the comma, an empty list, and no value at all.
    const std::vector<std::vector<std::string>> refused{
        {"--players", "human,sharp"},
        {"--extras", "--players", "sharp"},
        {"--extras", "--players", "human,sharp,easy,fair,human"},
        {"--extras", "--players", "human,robot"},
        {"--extras", "--players", "human,,sharp"},
        {"--extras", "--players", "human,sharp,"},
        {"--extras", "--players", "human sharp"},
        {"--extras", "--players", ""},
        {"--extras", "--players"},
    };
    for (const auto& words : refused) {
        SCOPED_TRACE(words.back());
        const Outcome outcome = Parse(words);
        EXPECT_FALSE(outcome.options.has_value());
        // The message has to name the option at fault and fit on one line.
        EXPECT_NE(outcome.message.find("--players"), std::string::npos) << outcome.message;
        EXPECT_EQ(outcome.message.find('\n'), std::string::npos) << outcome.message;
    }
}

TEST(ExtrasOptionsTest, ARecordingOfExtrasModeSaysSoAndReplaysWithItsOptions) {
    // The seed is an exact binary fraction (43210 + 65/128), so its decimal text can stand in full
    // and replay the same game. A pace of 1 adds no "--pace".
    EXPECT_EQ(
        RecordingHeader("1.0.2", 43210.5078125, 1, "game.txt", "--extras --players human,sharp"),
        "# quadrake 1.0.2 recording in extras mode, seed 43210.5078125: replay with quadrake --headless "
        "--extras --players human,sharp --seed 43210.5078125 --script game.txt");
    // The quotes keep a file name with a space one word in the shell.
    EXPECT_EQ(RecordingHeader("1.0.2", 7, 0.5, "my game.txt", "--extras"),
              "# quadrake 1.0.2 recording in extras mode, seed 7: replay with quadrake --headless --extras "
              "--seed 7 "
              "--pace 0.5 --script 'my game.txt'");
    EXPECT_EQ(
        RecordingHeader("1.0.2", 7, 1, "game.txt"),
        "# quadrake 1.0.2 recording, seed 7: replay with quadrake --headless --seed 7 --script game.txt");
}

TEST(ExtrasOptionsTest, OnlyTheFirstLineOfARecordingSaysWhichGameItWasMadeIn) {
    struct Case {
        std::string text;
        RecordedIn game;
    };
    // The header counts only as the first line, and needs both its "# quadrake" start and its
    // recording words: either alone is no recording, nor is an empty script.
    const std::vector<Case> cases{
        {RecordingHeader("1.0.2", 7, 1, "a.txt", "--extras") + "\nwait 10\n", RecordedIn::ExtrasMode},
        {RecordingHeader("1.0.2", 7, 1, "a.txt") + "\nwait 10\n", RecordedIn::ClassicGame},
        {"wait 10\n" + RecordingHeader("1.0.2", 7, 1, "a.txt", "--extras") + "\n", RecordedIn::NoRecording},
        {"wait 10\n" + RecordingHeader("1.0.2", 7, 1, "a.txt") + "\n", RecordedIn::NoRecording},
        {"# a script of my own, recording in extras mode, seed 3\n", RecordedIn::NoRecording},
        {"# a script of my own, recording, seed 3\n", RecordedIn::NoRecording},
        {"# quadrake notes\n", RecordedIn::NoRecording},
        {"", RecordedIn::NoRecording},
    };
    for (const Case& c : cases) EXPECT_EQ(RecordedGame(ParseScript(c.text, "a.txt")), c.game) << c.text;
}

}  // namespace
}  // namespace quadrake::testing
