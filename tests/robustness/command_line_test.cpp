// The command line with missing, negative, huge, non-numeric and non-finite values: each is
// either a sensible setting or refused with a message that names the option.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

#include "app/command_line.h"
#include "support/parse_options.h"

namespace quadrake {
namespace {

using testing::Outcome;
using testing::Parse;

// Each row goes through Parse, and a refusal has to show in both halves of the Outcome: no
// options, and a one-line message containing the option's name. The accepting test below uses the
// same call and compares the parsed values instead.
TEST(CommandLine, RefusesBadValuesNamingTheOption) {
    struct Case {
        std::vector<std::string> words;
        const char* named;  // the option the message names
    };
    // Some rows sit at an edge: -1e-300 is negative though very close to zero, 1e999 is too large
    // for a double, and in "--seed --pace 1" the word after --seed is another option, so --seed is
    // the one to be named.
    const Case cases[] = {
        {{"--seed"}, "--seed"},
        {{"--pace"}, "--pace"},
        {{"--script"}, "--script"},
        {{"--headless", "--script"}, "--script"},
        {{"--seed", "--pace", "1"}, "--seed"},
        {{"--pace", "-1"}, "--pace"},
        {{"--pace", "-1e-300"}, "--pace"},
        {{"--pace", "1e999"}, "--pace"},
        {{"--pace", "inf"}, "--pace"},
        {{"--pace", "nan"}, "--pace"},
        {{"--pace", "fast"}, "--pace"},
        {{"--pace", ""}, "--pace"},
        {{"--seed", ""}, "--seed"},
        {{"--script", ""}, "--script"},
        {{"--pace=0.5x"}, "--pace"},
        {{"--seed", "abc"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--seed", "-inf"}, "--seed"},
        {{"--seed", "1e999"}, "--seed"},
        {{"--seed=nan"}, "--seed"},
        {{"--seed", "1", "--seed", "2"}, "--seed"},
        // Blanks around a number, before it or after it alike.
        {{"--volume", " 5"}, "--volume"},
        {{"--volume", "5 "}, "--volume"},
        {{"--volume=\t5"}, "--volume"},
        {{"--seed", " 1"}, "--seed"},
        {{"--seed", "1\n"}, "--seed"},
        {{"--pace", " 0.5"}, "--pace"},
        {{"--pace", "0.5 "}, "--pace"},
        // A recording counts whole milliseconds up to the longest script: no slower pace.
        {{"--record", "game.txt", "--pace", "1000.001"}, "--pace"},
        {{"--pace", "1e13", "--record", "game.txt"}, "--pace"},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The quotes keep empty words and blanks visible in a failure's trace, as in '--volume' '
        // 5'.
        for (const std::string& word : c.words) shown += " '" + word + "'";
        SCOPED_TRACE(shown);
        const Outcome outcome = Parse(c.words);
        // EXPECT rather than ASSERT, so the message is still checked and the remaining rows still
        // run after a failure.
        EXPECT_FALSE(outcome.options.has_value());
        EXPECT_NE(outcome.message.find(c.named), std::string::npos) << outcome.message;
        EXPECT_EQ(outcome.message.find('\n'), std::string::npos) << outcome.message;
    }
}

TEST(CommandLine, TakesEveryFiniteSeedAndEveryFinitePaceFromZero) {
    struct Case {
        std::vector<std::string> words;
        // Empty when the row gives no --seed.
        std::optional<double> seed;
        double pace;
    };
    // 4e-320 is subnormal, below the smallest normal double, yet still finite and nonzero. Pace
    // 1000 with --record is the largest accepted here; the test above refuses 1000.001.
    const Case cases[] = {
        {{}, std::nullopt, 1},
        {{"--seed", "-5"}, -5, 1},
        {{"--seed=-0.25"}, -0.25, 1},
        {{"--seed", "1e308"}, 1e308, 1},
        {{"--seed", "-1.7e308"}, -1.7e308, 1},
        {{"--seed", "123456789012345678901234567890"}, 123456789012345678901234567890.0, 1},
        {{"--seed", "4e-320"}, 4e-320, 1},
        {{"--pace", "0"}, std::nullopt, 0},
        {{"--pace", "-0"}, std::nullopt, 0},
        {{"--pace", "1e308"}, std::nullopt, 1e308},
        {{"--pace=0.001"}, std::nullopt, 0.001},
        {{"--pace", "1000", "--record", "game.txt"}, std::nullopt, 1000},
    };
    for (const Case& c : cases) {
        // The empty row needs its own label, since words[0] and back() are undefined on an empty
        // vector.
        SCOPED_TRACE(c.words.empty() ? "no words" : c.words[0] + " " + c.words.back());
        const Outcome outcome = Parse(c.words);
        // ASSERT leaves the test here, because the lines below dereference the options.
        ASSERT_TRUE(outcome.options.has_value()) << outcome.message;
        // An empty optional equals only another empty one, so a seed defaulting to 0 would fail
        // the rows without --seed.
        EXPECT_EQ(outcome.options->seed, c.seed);
        // Compared exactly, with no tolerance; -0 passes as 0 because the two compare equal.
        EXPECT_EQ(outcome.options->pace, c.pace);
    }
}

}  // namespace
}  // namespace quadrake
