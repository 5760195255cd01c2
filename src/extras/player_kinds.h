#pragma once
// The kinds of player extras mode offers, their types and the names the players page and the
// command line give them, in the order the players page steps through them.

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace quadrake {

// The player types, as settings.playerType holds them: 1 is the human player, the classic game's
// only kind; extras mode adds three kinds of computer player, from the weakest to the strongest.
inline constexpr float kHumanType = 1;
inline constexpr float kEasyType = 2;
inline constexpr float kFairType = 3;
inline constexpr float kSharpType = 4;

struct PlayerKind {
    float type;
    std::string_view name;
};

inline constexpr std::array<PlayerKind, 4> kPlayerKinds{{
    {kHumanType, "HUMAN"},
    {kEasyType, "EASY"},
    {kFairType, "FAIR"},
    {kSharpType, "SHARP"},
}};

// The name of a player type; a type that is no kind has none.
inline std::string_view KindName(float type) {
    for (const PlayerKind& kind : kPlayerKinds) {
        if (kind.type == type) return kind.name;
    }
    return {};
}

// The type of the kind a name gives, in any case ("sharp", "Sharp"); none for a name of no kind.
inline std::optional<float> KindNamed(std::string_view name) {
    for (const PlayerKind& kind : kPlayerKinds) {
        if (std::equal(name.begin(), name.end(), kind.name.begin(), kind.name.end(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
            }))
            return kind.type;
    }
    return std::nullopt;
}

// The name of a player type as the command line and the kept settings write it, in lower case.
inline std::string LowerKindName(float type) {
    std::string name(KindName(type));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace quadrake
