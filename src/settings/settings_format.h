#pragma once
// The kept settings as JSON, as the settings file and a recording's settings line hold them: each
// of the menu's settings under the name the state dump gives it, the player types by name.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "state/game.h"

namespace quadrake {

// The deepest nesting of arrays and objects read. The game's own fields nest two deep; a text
// nested deeper (a later version's fields would not) is no settings text, so that no text costs
// more to hold, copy or write again than its length.
inline constexpr int kDeepestSettingsNesting = 32;

struct KeptSettingsRead {
    // The settings that were there and made sense; the others are missing.
    KeptSettings settings;
    // What was wrong, each in a few words ("gravity is not a number from 0.1 to 100"); none for a
    // good text. A field the game does not know is nothing wrong: a later version may write it.
    std::vector<std::string> problems;
    // The text gave no settings at all ("not a JSON object"), the one problem; otherwise each
    // problem names a field that was left out.
    bool wholeIgnored = false;
    // The text as read, an empty object when it was none.
    nlohmann::json object = nlohmann::json::object();
};

// Reads a settings text. A number too large for any real (1e400) is a value out of range: it
// costs its field alone.
KeptSettingsRead ReadKeptSettings(std::string_view text);

// The settings given, as a JSON object: read back, it gives the same settings.
nlohmann::json KeptSettingsJson(const KeptSettings& settings);

// The settings the menu shows, every one of them. Reads settings.numPlayers, .missileColour,
// .playerType, .gravity, .trace, .erosionFactor and extras.matchLength, .damage.
KeptSettings KeptSettingsOf(const Game& game);

}  // namespace quadrake
