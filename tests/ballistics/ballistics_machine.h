#pragma once
// A machine for the missile tests: a battle screen with the 3D view set, a battlefield from a
// fixed seed, and a host that records every pause the game makes and lets a test look at the
// screen while it lasts.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/battlefield.h"
#include "state/game.h"
#include "game/start_up.h"
#include "machine/machine.h"

namespace quadrake::testing {

class PauseRecorder : public Host {
public:
    void Poll() override {}
    void Delay(double seconds) override {
        pauses.push_back(seconds);
        if (duringPause) duringPause();
    }
    double ClockSeconds() override { return 43200; }

    std::vector<double> pauses;  // in seconds, at pace 1
    std::function<void()> duringPause;
};

// Pauses at pace 1: one pace period (0.5 s) divided by 50, 40 and 250.
inline constexpr double kMissileStepPause = 0.5 / 50;
inline constexpr double kMissSparkPause = 0.5 / 40;
inline constexpr double kHitSparkPause = 0.5 / 250;

struct BallisticsMachine {
    explicit BallisticsMachine(double seed = 4321, float players = 2) {
        auto recorder = std::make_unique<PauseRecorder>();
        host = recorder.get();
        machine.Attach(std::move(recorder));
        StartUp(game);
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
    PauseRecorder* host = nullptr;  // attached to the machine
};

inline int DifferingPixels(const Screen& a, const Screen& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.Pixels().size(); ++i) count += a.Pixels()[i] != b.Pixels()[i] ? 1 : 0;
    return count;
}

// The generator of the game advanced by the given number of draws.
inline std::uint32_t AfterDraws(std::uint32_t state, int draws) {
    for (int i = 0; i < draws; ++i) state = (state * 214013u + 2531011u) % 16777216u;
    return state;
}

}  // namespace quadrake::testing
