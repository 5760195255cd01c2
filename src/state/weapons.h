#pragma once
// The weapons the players fire, one entry each. The classic game has one, the missile.

#include <array>
#include <string_view>

namespace quadrake {

struct Weapon {
    std::string_view name;
    // A landing less than this many units from the nearest player in play knocks that player out;
    // the dome over a player's marker shows it.
    float reach;
};

inline constexpr std::array<Weapon, 1> kWeapons{{
    {"MISSILE", 1},
}};

// The classic game's one weapon.
inline constexpr const Weapon& kMissile = kWeapons[0];

}  // namespace quadrake
