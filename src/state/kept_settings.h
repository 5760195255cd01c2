#pragma once
// The menu's settings that extras mode keeps from one run of the program to the next, as far as
// they are known: each one missing is left as start-up sets it.

#include <array>
#include <optional>

namespace quadrake {

struct KeptSettings {
    std::optional<float> numPlayers;
    // Players 1 to 4 as in the game's per-player tables; element 0 is never used.
    std::optional<std::array<float, 5>> missileColour;
    std::optional<std::array<float, 5>> playerType;
    std::optional<float> gravity;
    std::optional<bool> traceOn;
    std::optional<float> erosionFactor;
    std::optional<int> matchLength;
    std::optional<bool> damage;

    bool operator==(const KeptSettings&) const = default;
};

}  // namespace quadrake
