#include "extras/extras_start_up.h"

#include <cstdint>
#include <cstring>
#include <random>

namespace quadrake {

namespace {

// The settings kept from an earlier run, over start-up's own.
void TakeKeptSettings(Game& game) {
    const KeptSettings& kept = game.extras.kept;
    GameSettings& settings = game.settings;
    if (kept.numPlayers) settings.numPlayers = *kept.numPlayers;
    if (kept.missileColour) settings.missileColour = *kept.missileColour;
    if (kept.playerType) settings.playerType = *kept.playerType;
    if (kept.gravity) settings.gravity = *kept.gravity;
    if (kept.traceOn) settings.trace = *kept.traceOn ? Trace::On : Trace::Off;
    if (kept.erosionFactor) settings.erosionFactor = *kept.erosionFactor;
    if (kept.matchLength) game.extras.matchLength = *kept.matchLength;
    if (kept.damage) game.extras.damage = *kept.damage;
}

}  // namespace

void StartExtras(Game& game, double seed) {
    ExtrasState& extras = game.extras;
    // Every bit of the seed counts, so that two seeds never give the computers the same luck.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    std::seed_seq words{static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)};
    extras.random.seed(words);
    extras.randomDraws = 0;
    extras.computers = {};

    TakeKeptSettings(game);
    if (extras.startingTypes.empty()) return;
    game.settings.numPlayers = static_cast<float>(extras.startingTypes.size());
    for (std::size_t p = 1; p <= extras.startingTypes.size(); ++p) {
        game.settings.playerType[p] = extras.startingTypes[p - 1];
    }
}

}  // namespace quadrake
