// The program's command line, fed any words (the input's NUL-separated parts): it either refuses
// them with a parse or usage error, or gives options the program can run with.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/command_line.h"
#include "extras/player_kinds.h"
#include "fuzz_check.h"
#include "state/extras.h"

namespace {

// More words than any sensible command line, few enough to keep each run short.
constexpr std::size_t kMostWords = 24;

}  // namespace

// Splits the input into words, parses them behind the program's name, then checks rules that tie
// several options together. A refusal, or a request for help or the version, ends the run before
// those checks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quadrake;
    using namespace quadrake::fuzzing;
    std::vector<std::string> words{"quadrake"};
    std::string word;
    // The program's name is already in the list, so the test with <= lets in 24 words of the
    // input. Two NULs in a row make an empty word: a, NUL, NUL, b gives three words, the middle
    // one empty.
    for (std::size_t i = 0; i < size && words.size() <= kMostWords; ++i) {
        if (data[i] == '\0') {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    // The last word needs no NUL after it, and an empty one is dropped here, so "a" with or
    // without a closing NUL gives the same words.
    if (!word.empty() && words.size() <= kMostWords) words.push_back(word);
    std::vector<const char*> argv;
    // The pointers lead into the strings of words, which must stay unchanged until the parse is
    // done.
    for (const std::string& w : words) argv.push_back(w.c_str());

    Options options;
    // Only these two exceptions count as refusals; any other escapes and stops the fuzzer.
    try {
        options = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError&) {
        return 0;
    } catch (const UsageError&) {
        return 0;
    }
    if (options.help || options.version) return 0;
    Require(!options.seed || std::isfinite(*options.seed), "a seed is a finite number");
    // Infinity would pass the comparison with 0, so finiteness is tested as well.
    Require(std::isfinite(options.pace) && options.pace >= 0, "the pace is a finite number, 0 or more");
    Require(!options.headless || options.script.has_value(), "headless play has a script");
    Require(!(options.headless && (options.fullscreen || options.integerScale || options.squarePixels)),
            "headless play has no window to size");
    Require(!options.record || !options.record->empty(), "a recording has a file");
    Require(options.playerTypes.empty() || options.extras, "player types come with extras mode");
    Require(
        options.playerTypes.empty() || (options.playerTypes.size() >= 2 && options.playerTypes.size() <= 4),
        "two to four players");
    for (const float type : options.playerTypes) {
        Require(type == kHumanType || type == kEasyType || type == kFairType || type == kSharpType,
                "every player of a kind");
    }
    Require(options.volume >= 0 && options.volume <= 100, "the volume is 0 to 100 percent");
    Require(!(options.sound && options.mute), "the sound is either asked for or muted");
    Require(!options.soundOut || (options.headless && !options.soundOut->empty()),
            "the sound track is written headless, into a file");
    return 0;
}
