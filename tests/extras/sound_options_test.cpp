// The sound on the command line: on in extras mode, off in the classic game, --sound and --mute
// to turn it round, the master volume, and the headless sound track.

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace quadrake::testing {
namespace {

// Runs lists of command-line words through ParseCommandLine and checks the sound fields of the
// Options that come back, or the text of the refusal. Parse turns a thrown CLI parse error or
// UsageError into an empty optional and leaves the error's text in message, so accepted and
// refused command lines are tested through the same call. One table holds accepted lines with the
// sound state and volume they must give, the other holds refused lines with the words their
// message must contain.
std::optional<Options> Parse(std::vector<std::string> words, std::string& message) {
    words.insert(words.begin(), "quadrake");
    std::vector<const char*> argv;
    // The pointers lead into the strings of words, so the program's name has to be inserted before
    // they are taken: a later insertion could move the strings.
    for (const std::string& word : words) argv.push_back(word.c_str());
    try {
        return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& error) {
        message = error.what();
    } catch (const UsageError& error) {
        message = error.what();
    }
    return std::nullopt;
}

TEST(SoundOptionsTest, ExtrasModeHasSoundAndTheClassicGameNoneUnlessAskedOtherwise) {
    struct Case {
        std::vector<std::string> words;
        bool sound;
        double volume;
    };
    // A volume of 0 still counts as sound on, and 80 is expected wherever no --volume is given.
    const std::vector<Case> cases{
        {{}, false, 80},
        {{"--extras"}, true, 80},
        {{"--sound"}, true, 80},
        {{"--extras", "--mute"}, false, 80},
        {{"--extras", "--volume", "35"}, true, 35},
        {{"--sound", "--volume", "0"}, true, 0},
        {{"--extras", "--volume", "100"}, true, 100},
    };
    for (const Case& c : cases) {
        std::string message;
        const std::optional<Options> options = Parse(c.words, message);
        // Calling back() on an empty vector is undefined, so the case without words gets a label
        // of its own.
        SCOPED_TRACE(c.words.empty() ? "no words" : c.words.back());
        ASSERT_TRUE(options) << message;
        EXPECT_EQ(options->SoundOn(), c.sound);
        EXPECT_EQ(options->volume, c.volume);
        EXPECT_FALSE(options->soundOut);
    }
}

TEST(SoundOptionsTest, TheSoundTrackIsWrittenHeadless) {
    std::string message;
    const std::optional<Options> options =
        Parse({"--headless", "--script", "game.txt", "--extras", "--sound-out", "game.wav"}, message);
    ASSERT_TRUE(options) << message;
    EXPECT_EQ(options->soundOut, "game.wav");
}

TEST(SoundOptionsTest, NonsenseIsRefusedWithTheOptionNamed) {
    struct Case {
        std::vector<std::string> words;
        std::string named;
    };
    // The case with both --mute and --volume 20 must be refused for --mute, not for the volume,
    // which is in range. The nan case matters because NaN compares false with both ends of a
    // range.
    const std::vector<Case> cases{
        {{"--sound", "--mute"}, "--mute"},
        {{"--mute"}, "--mute needs --extras"},
        {{"--mute", "--volume", "20"}, "--mute needs --extras"},
        {{"--extras", "--volume", "101"}, "--volume"},
        {{"--extras", "--volume", "-1"}, "--volume"},
        {{"--extras", "--volume", "nan"}, "--volume"},
        {{"--extras", "--volume", ""}, "--volume"},
        {{"--extras", "--sound-out", "game.wav"}, "--sound-out needs --headless"},
        {{"--headless", "--script", "game.txt", "--sound-out", ""}, "--sound-out"},
    };
    for (const Case& c : cases) {
        // A fresh message for each case keeps the text of an earlier refusal from satisfying the
        // search below.
        std::string message;
        SCOPED_TRACE(c.named);
        EXPECT_FALSE(Parse(c.words, message));
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace quadrake::testing
