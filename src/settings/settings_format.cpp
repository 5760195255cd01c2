/*
 * Converts kept settings between JSON text and KeptSettings. Reading goes in stages: Tamed makes
 * the text fit to parse, the parser builds an object, and ReadField takes the known fields one by
 * one, noting a problem for a bad one while the others still count. Only text that nests too deep
 * or is no object is ignored whole. Writing goes from the game through KeptSettingsOf to
 * KeptSettingsJson, whose field names must stay in step with those read.
 */
#include "settings/settings_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "extras/player_kinds.h"
#include "json/json_real.h"
#include "state/setting_ranges.h"

namespace quadrake {

namespace {

using nlohmann::json;

// Takes JSON integers only, so 3.0 is refused even where 3 is in range.
std::optional<int> WholeIn(const json& value, int least, int most) {
    if (!value.is_number_integer()) return std::nullopt;
    // Large integers are held unsigned and would wrap in the signed read below: 2^64 - 1 would
    // come out as -1. The cast of most needs it to be 0 or more.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(most)) {
        return std::nullopt;
    }
    const auto whole = value.get<std::int64_t>();
    if (whole < least || whole > most) return std::nullopt;
    return static_cast<int>(whole);
}

// A whole number as the game holds it, as a real.
std::optional<float> WholeRealIn(const json& value, int least, int most) {
    const std::optional<int> whole = WholeIn(value, least, most);
    return whole ? std::optional<float>(static_cast<float>(*whole)) : std::nullopt;
}

// A real as the game holds it, in single precision, and compared so: 0.1 is the menu's least
// gravity, although the float nearest to it is a little more.
std::optional<float> RealIn(const json& value, float least, float most) {
    if (!value.is_number()) return std::nullopt;
    const double real = value.get<double>();
    // Casting a double beyond float's range is undefined, so the size is tested before the cast.
    // The negated form refuses a NaN as well.
    if (!(std::fabs(real) <= std::numeric_limits<float>::max())) return std::nullopt;
    const auto single = static_cast<float>(real);
    if (!(single >= least && single <= most)) return std::nullopt;
    return single;
}

std::optional<bool> BooleanOf(const json& value) {
    return value.is_boolean() ? std::optional<bool>(value.get<bool>()) : std::nullopt;
}

std::optional<float> KindOf(const json& value) {
    if (!value.is_string()) return std::nullopt;
    return KindNamed(value.get<std::string>());
}

// Four values, for players 1 to 4, each read by one.
template <typename ReadOne>
std::optional<std::array<float, 5>> PerPlayerOf(const json& value, ReadOne readOne) {
    if (!value.is_array() || value.size() != MaxPlayers) return std::nullopt;
    // Players count from 1 and slot 0 stays 0: [8, 9, 10, 11] becomes 0, 8, 9, 10, 11. One bad
    // element refuses the whole list.
    std::array<float, 5> values{};
    for (std::size_t p = 1; p <= MaxPlayers; ++p) {
        const std::optional<float> one = readOne(value[p - 1]);
        if (!one) return std::nullopt;
        values[p] = *one;
    }
    return values;
}

// Reads the field name into target when it is there; a field that is there but makes no sense
// is a problem, told as the field and what it must be.
template <typename Value, typename Read>
void ReadField(KeptSettingsRead& read, const char* name, const char* mustBe, std::optional<Value>& target,
               Read readValue) {
    // A missing field leaves target empty without a problem. A null counts as there, so a number
    // that Tamed replaced is still reported under its field's name.
    const auto field = read.object.find(name);
    if (field == read.object.end()) return;
    target = readValue(*field);
    if (!target) read.problems.push_back(std::string(name) + " is not " + mustBe);
}

// Whether a number as the text writes it is too large for a double; a malformed one is left to
// the parser to refuse.
bool Overflows(std::string_view number) {
    // The parser itself is asked, so the answer agrees with the later parse of the whole text:
    // 1e400 is too large, while "1-2" is malformed and gives false.
    try {
        [[maybe_unused]] const json value = json::parse(number);
    } catch (const json::out_of_range&) {
        return true;
    } catch (const json::parse_error&) {
    }
    return false;
}

bool IsNumberByte(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The text with each number too large for a double written as null, in one pass; nullopt when
// it nests deeper than kDeepestSettingsNesting.
std::optional<std::string> Tamed(std::string_view text) {
    std::string tamed;
    tamed.reserve(text.size());
    int depth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        std::size_t end = i + 1;
        // Strings are passed over whole, so brackets and digits inside them do not count. A
        // backslash takes the next byte with it, so an escaped quote does not end the string.
        if (c == '"') {
            while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            // In an unclosed string end can lie past the text; it is brought back here, and the
            // parser refuses the text later.
            end = std::min(end + 1, text.size());
        } else if (c == '[' || c == '{') {
            // Brackets are counted, not matched; whether they pair up is left to the parser.
            if (++depth > kDeepestSettingsNesting) return std::nullopt;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            while (end < text.size() && IsNumberByte(text[end])) ++end;
            // One such number would make the parser give up the whole text. With null in its
            // place, {"gravity":1e999,"trace":true} loses only its gravity.
            if (Overflows(text.substr(i, end - i))) {
                tamed += "null";
                i = end;
                continue;
            }
        }
        tamed.append(text.substr(i, end - i));
        i = end;
    }
    return tamed;
}

json PerPlayerJson(const std::array<float, 5>& values) {
    json out = json::array();
    for (std::size_t p = 1; p <= MaxPlayers; ++p) out.push_back(JsonReal(values[p]));
    return out;
}

}  // namespace

KeptSettingsRead ReadKeptSettings(std::string_view text) {
    KeptSettingsRead read;
    const std::optional<std::string> tamed = Tamed(text);
    if (!tamed) {
        read.problems.push_back("nested deeper than " + std::to_string(kDeepestSettingsNesting) + " levels");
        read.wholeIgnored = true;
        return read;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which is not
    // an object, so the one test below catches bad syntax as well as a list or a bare number.
    json object = json::parse(std::string_view(*tamed), nullptr, false);
    if (!object.is_object()) {
        read.problems.emplace_back("not a JSON object");
        read.wholeIgnored = true;
        return read;
    }
    // The object is kept with its unknown fields too. ReadField looks in read.object, so this must
    // come before the first of its calls.
    read.object = std::move(object);
    KeptSettings& settings = read.settings;
    ReadField(read, "numPlayers", "a whole number from 2 to 4", settings.numPlayers,
              [](const json& value) { return WholeRealIn(value, kFewestPlayers, MaxPlayers); });
    ReadField(read, "missileColour", "four whole numbers from 8 to 15", settings.missileColour,
              [](const json& value) {
                  return PerPlayerOf(value, [](const json& one) {
                      return WholeRealIn(one, kFirstMissileColour, kLastMissileColour);
                  });
              });
    ReadField(read, "playerType", "four of \"human\", \"easy\", \"fair\" and \"sharp\"", settings.playerType,
              [](const json& value) { return PerPlayerOf(value, KindOf); });
    ReadField(read, "gravity", "a number from 0.1 to 100", settings.gravity,
              [](const json& value) { return RealIn(value, kLeastGravity, kMostGravity); });
    ReadField(read, "trace", "true or false", settings.traceOn, BooleanOf);
    ReadField(read, "erosionFactor", "a number from 0.8 to 1", settings.erosionFactor,
              [](const json& value) { return RealIn(value, kLeastErosionFactor, kMostErosionFactor); });
    ReadField(read, "matchLength", "a whole number from 1 to 9", settings.matchLength,
              [](const json& value) { return WholeIn(value, kShortestMatch, kLongestMatch); });
    ReadField(read, "damage", "true or false", settings.damage, BooleanOf);
    return read;
}

json KeptSettingsJson(const KeptSettings& settings) {
    // A setting without a value is left out instead of written as null, which ReadField would
    // report as a problem.
    json out = json::object();
    if (settings.numPlayers) out["numPlayers"] = JsonReal(*settings.numPlayers);
    if (settings.missileColour) out["missileColour"] = PerPlayerJson(*settings.missileColour);
    if (settings.playerType) {
        // The kinds are numbers in memory but names in the text, since KindOf accepts only
        // strings.
        json names = json::array();
        for (std::size_t p = 1; p <= MaxPlayers; ++p)
            names.push_back(LowerKindName((*settings.playerType)[p]));
        out["playerType"] = std::move(names);
    }
    if (settings.gravity) out["gravity"] = JsonReal(*settings.gravity);
    if (settings.traceOn) out["trace"] = *settings.traceOn;
    if (settings.erosionFactor) out["erosionFactor"] = JsonReal(*settings.erosionFactor);
    if (settings.matchLength) out["matchLength"] = *settings.matchLength;
    if (settings.damage) out["damage"] = *settings.damage;
    return out;
}

KeptSettings KeptSettingsOf(const Game& game) {
    const GameSettings& settings = game.settings;
    KeptSettings kept;
    kept.numPlayers = settings.numPlayers;
    kept.missileColour = settings.missileColour;
    kept.playerType = settings.playerType;
    kept.gravity = settings.gravity;
    // Only on or off is kept: any trace other than Off becomes true.
    kept.traceOn = settings.trace != Trace::Off;
    kept.erosionFactor = settings.erosionFactor;
    kept.matchLength = game.extras.matchLength;
    kept.damage = game.extras.damage;
    return kept;
}

}  // namespace quadrake
