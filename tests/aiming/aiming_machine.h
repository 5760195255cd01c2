#pragma once
// A machine for the aiming tests: the headless script player for input, wrapped so that a test
// can look at the screen at every poll the game makes, on a battle screen with the scene's
// terrain drawn over a dark grey background (so that cells the game never printed read as '?').

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/battlefield.h"
#include "state/game.h"
#include "game/start_up.h"
#include "headless/headless_host.h"
#include "headless/script.h"
#include "view3d/terrain.h"

namespace quadrake::testing {

class PollWatcher : public Host {
public:
    explicit PollWatcher(ScriptPlayer player) : inner_(std::move(player)) {}

    void Poll() override {
        if (atPoll) atPoll();
        inner_.Poll();
    }
    void Delay(double seconds) override { inner_.Delay(seconds); }
    double ClockSeconds() override { return inner_.ClockSeconds(); }
    double NowMs() const { return inner_.NowMs(); }

    // Called at every keyboard and mouse-button poll, before the script's due actions.
    std::function<void()> atPoll;

private:
    HeadlessHost inner_;
};

inline constexpr int kBackground = 8;

// The script goes on long after its last line (with a release far in the future), so that a
// turn may go on polling after the click that ends it.
struct AimingMachine {
    explicit AimingMachine(const std::string& script, double seed = 1357) : machine(0) {
        auto watcher = std::make_unique<PollWatcher>(ScriptPlayer(
            ParseScript(script + "wait 100000000\nrelease\n", "aiming-test"), screen, inputState,
            [] { return nlohmann::json{}; }));
        host = watcher.get();
        machine.Attach(std::move(watcher));
        StartUp(game);
        services.SeedRandom(seed);
        PrepareBattlefield(game);
        screen.SetScreenMode(kBattleMode);
        game.viewWindow = {-17, -8, 39, 19};
        screen.SetWorldWindow(-17, -8, 39, 19, false);
        screen.FillBox(-17, -8, 39, 19, kBackground);
        DrawTerrain(game);
        game.round.currentPlayer = 1;
    }

    Machine machine;
    Screen& screen = machine.screen;
    InputState& inputState = machine.inputState;
    Services& services = machine.services;
    Game game{machine};
    PollWatcher* host = nullptr;  // attached to the machine
};

// The game's generator advanced by one draw.
inline std::uint32_t NextRandomState(std::uint32_t state) { return (state * 214013u + 2531011u) % 16777216u; }

}  // namespace quadrake::testing
