#pragma once
// A machine for the missile tests: a battle screen with the 3D view set, a battlefield from a
// fixed seed, and the test host, which records every pause the game makes and lets a test look at the
// screen while it lasts.

#include <memory>

#include "game/battlefield.h"
#include "game/start_up.h"
#include "game/variant.h"
#include "machine/machine.h"
#include "state/game.h"
#include "support/test_host.h"

namespace quadrake::testing {

// Pauses at pace 1: one pace period (0.5 s) divided by 50, 40 and 250.
inline constexpr double kMissileStepPause = 0.5 / 50;
inline constexpr double kMissSparkPause = 0.5 / 40;
inline constexpr double kHitSparkPause = 0.5 / 250;

struct BallisticsMachine {
    explicit BallisticsMachine(double seed = 4321, float players = 2) {
        auto test = std::make_unique<TestHost>();
        host = test.get();
        machine.Attach(std::move(test));
        Variant classic;
        StartUp(game, classic);
        services.SeedRandom(seed);
        game.settings.numPlayers = players;
        PrepareBattlefield(game);
        screen.SetScreenMode(kBattleMode);
        game.viewWindow = {-17, -8, 39, 19};
        screen.SetWorldWindow(-17, -8, 39, 19, false);
    }

    Machine machine;
    Screen& screen = machine.screen;
    InputState& inputState = machine.inputState;
    Services& services = machine.services;
    Game game{machine};
    TestHost* host = nullptr;  // attached to the machine: its pauses, at pace 1
};

inline int DifferingPixels(const Screen& a, const Screen& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.Pixels().size(); ++i) count += a.Pixels()[i] != b.Pixels()[i] ? 1 : 0;
    return count;
}

}  // namespace quadrake::testing
