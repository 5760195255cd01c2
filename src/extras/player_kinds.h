#pragma once
// The kinds of player extras mode offers, by the names the players page and the command line
// give them, in the order the players page steps through them.

#include <array>
#include <string_view>

#include "state/extras.h"

namespace quadrake {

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

}  // namespace quadrake
