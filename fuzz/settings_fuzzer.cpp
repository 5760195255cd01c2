// The kept settings, fed any text, as the settings file and as a script's settings line: the text
// is taken whole or not at all with one problem said; every setting taken is within the menu's
// range and reads back as it is written; a field that makes no sense is one problem naming it;
// and nothing the text holds grows past a few times its length when it is written again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "replay/script.h"
#include "settings/settings_format.h"
#include "state/setting_ranges.h"

namespace quadrake::fuzzing {
namespace {

void CheckRead(const KeptSettingsRead& read, std::size_t length) {
    if (read.wholeIgnored) {
        Require(read.problems.size() == 1, "a text ignored whole is one problem");
        Require(read.settings == KeptSettings{}, "a text ignored whole gives no settings");
        Require(read.object == nlohmann::json::object(), "a text ignored whole keeps nothing");
        return;
    }
    Require(read.object.is_object(), "a text read is an object");
    Require(read.problems.size() <= 7, "each problem is one of the game's fields");
    const KeptSettings& s = read.settings;
    Require(!s.numPlayers || (*s.numPlayers >= kFewestPlayers && *s.numPlayers <= MaxPlayers),
            "numPlayers in range");
    Require(!s.gravity || (*s.gravity >= kLeastGravity && *s.gravity <= kMostGravity), "gravity in range");
    Require(!s.erosionFactor ||
                (*s.erosionFactor >= kLeastErosionFactor && *s.erosionFactor <= kMostErosionFactor),
            "erosionFactor in range");
    Require(!s.matchLength || (*s.matchLength >= kShortestMatch && *s.matchLength <= kLongestMatch),
            "matchLength in range");
    const KeptSettingsRead again = ReadKeptSettings(KeptSettingsJson(s).dump());
    Require(again.problems.empty() && again.settings == s, "the settings read back as they are written");
    // Numbers are the one thing that may be longer written: "1e15" as 1000000000000000.0.
    Require(read.object.dump().size() <= 5 * length + 64, "the text written again stays in proportion");
}

}  // namespace
}  // namespace quadrake::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quadrake;
    using namespace quadrake::fuzzing;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckRead(ReadKeptSettings(text), text.size());

    // The same text as a script's settings line, its line ends as blanks.
    std::string line = "settings " + text;
    for (char& c : line) c = c == '\n' ? ' ' : c;
    try {
        const Script script = ParseScript(line, "fuzz.txt");
        CheckRead(ReadKeptSettings(script.settings), script.settings.size());
    } catch (const ScriptError&) {
    }
    return 0;
}
