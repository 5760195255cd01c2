// The headless script reader, fed any text: it either rejects the script with one printable line
// "FILE:LINE: what is wrong" naming a line of the text, or gives actions in time order, each
// from a line of the text, with arguments the script player can apply.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "machine/key_names.h"
#include "replay/script.h"

namespace quadrake::fuzzing {
namespace {

// Each input is parsed once under this made-up file name, and its lines are counted beforehand. A
// script that parses goes to CheckScript, which walks the actions in order; a ScriptError goes to
// CheckMessage, which takes its text apart from the left. Both hold line numbers to the same
// count, and both report through Require, which aborts.
constexpr std::string_view kFileName = "fuzz.txt";

// One more than the line ends, so an empty text has 1 line and "a\n" has 2: the empty rest after
// the last line end counts too.
std::size_t LineCount(std::string_view text) {
    std::size_t lines = 0;
    for (const char c : text) lines += c == '\n';
    return lines + 1;
}

void CheckMessage(std::string_view message, std::size_t lines) {
    Require(message.starts_with(std::string(kFileName) + ":"), "the message begins with the file name");
    for (const char c : message) Require(c >= 32 && c < 127, "the message is one printable line");
    std::size_t i = kFileName.size() + 1;
    std::size_t line = 0;
    Require(i < message.size() && message[i] >= '1' && message[i] <= '9', "the message names a line");
    while (i < message.size() && message[i] >= '0' && message[i] <= '9')
        line = line * 10 + (message[i++] - '0');
    Require(line <= lines, "the line named is a line of the text");
    Require(message.substr(i).starts_with(": ") && message.size() > i + 2,
            "the line is followed by the fault");
}

void CheckScript(const Script& script, std::size_t lines) {
    double time = 0;
    std::int64_t line = 1;
    for (const ScriptAction& action : script.actions) {
        Require(action.timeMs >= time, "actions come in time order");
        // Equal lines are allowed, as one line may give several actions. Starting from 1 refuses 0
        // and negative numbers before the cast could turn them into huge ones.
        Require(action.line >= line && static_cast<std::size_t>(action.line) <= lines,
                "actions come in line order, each from a line of the text");
        time = action.timeMs;
        line = action.line;
        switch (action.kind) {
        case ScriptAction::Kind::Press:
        case ScriptAction::Kind::Release:
            // One button an action: a sum such as 3 is refused.
            Require(action.button == 1 || action.button == 2 || action.button == 4, "a button is a button");
            break;
        case ScriptAction::Kind::Key:
            Require((action.text.size() == 1 && action.text[0] > ' ' && action.text[0] < 127) ||
                        KeyNameOf(action.text).has_value(),
                    "a key is one printable character, or the text of a named key");
            break;
        case ScriptAction::Kind::Screenshot:
        case ScriptAction::Kind::State:
            // The length 5 is needed to make the zero byte part of the set; without it the view
            // would end at that byte and hold four characters.
            Require(!action.text.empty() &&
                        action.text.find_first_of(std::string_view(" \t\n#\0", 5)) == std::string::npos,
                    "a file name is one word, without the byte 0 that would cut it short");
            break;
        case ScriptAction::Kind::Lead:
            Require(action.x >= 0 && action.x <= 4, "a lead is a seat or the server");
            break;
        case ScriptAction::Kind::Seat:
            Require(action.x >= 1 && action.x <= 4 &&
                        (action.text == "here" || action.text == "away" || action.text == "fair"),
                    "a seat line names a seat and who plays it");
            break;
        case ScriptAction::Kind::Mouse:
        case ScriptAction::Kind::Quit: break;
        }
    }
    // The limit is 2 to the power 53, up to which a double holds every whole number exactly. With
    // no actions, time is still 0, so the end may not be negative.
    Require(script.endMs >= time && script.endMs <= 9007199254740992.0,
            "the script ends after its last action, within the virtual clock's whole milliseconds");
}

}  // namespace
}  // namespace quadrake::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quadrake;
    using namespace quadrake::fuzzing;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t lines = LineCount(text);
    try {
        // The checks can stand inside the try because a broken promise aborts instead of throwing,
        // so the catch cannot hide it.
        CheckScript(ParseScript(text, std::string(kFileName)), lines);
    } catch (const ScriptError& error) {
        CheckMessage(error.what(), lines);
    }
    return 0;
}
