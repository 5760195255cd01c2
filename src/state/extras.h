#pragma once
// What extras mode adds to the game's records. In the classic game `on` stays false and nothing
// here is read or written but `sound`, which --sound turns on there too.

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace quadrake {

// The player types: the classic game knows only human players; extras mode adds three kinds of
// computer player, from the weakest to the strongest.
inline constexpr float kHumanType = 1;
inline constexpr float kEasyType = 2;
inline constexpr float kFairType = 3;
inline constexpr float kSharpType = 4;

// What a computer player has learnt in the battle under way: it knows the gravity, and the wind
// only from where its own shots came down.
struct ComputerMemory {
    float windX = 0;  // its estimate of the wind along x and y
    float windY = 0;
    int shotsSeen = 0;
};

struct ExtrasState {
    bool on = false;
    // The game makes its sounds (state/sound_cues.h): on in extras mode unless --mute, and with
    // --sound in the classic game.
    bool sound = false;
    // The player types asked for on the command line, player 1 first; start-up sets them and the
    // number of players from them. Empty: the menu's defaults.
    std::vector<float> startingTypes;
    // Players 1 to 4 as in the game's per-player tables; element 0 is never used.
    std::array<ComputerMemory, 5> computers{};
    // The computer players' own random numbers, seeded from the game's seed, so that the game's
    // generator (battlefield, blasts) runs exactly as it would with human players.
    std::mt19937 random;
    std::uint64_t randomDraws = 0;
};

}  // namespace quadrake
