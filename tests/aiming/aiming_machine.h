#pragma once
// A machine for the aiming tests: the headless script player for input, behind a test host so
// that a test can look at the screen at every poll the game makes, on a battle screen with the
// scene's terrain drawn over a dark grey background (so that cells the game never printed read
// as '?').

#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/battlefield.h"
#include "game/start_up.h"
#include "game/variant.h"
#include "headless/headless_host.h"
#include "headless/script_files.h"
#include "replay/script.h"
#include "state/game.h"
#include "support/test_host.h"
#include "view3d/terrain.h"

namespace quadrake::testing {

inline constexpr int kBackground = 8;

// The script goes on long after its last line (with a release far in the future), so that a
// turn may go on polling after the click that ends it.
struct AimingMachine {
    explicit AimingMachine(const std::string& script, double seed = 1357) : machine(0) {
        auto scripted = std::make_unique<HeadlessHost>(
            ScriptPlayer(ParseScript(script + "wait 100000000\nrelease\n", "aiming-test"), screen, inputState,
                         PngAndJsonFiles(screen, [] { return nlohmann::json{}; })));
        headless = scripted.get();
        auto test = std::make_unique<TestHost>(std::move(scripted));
        host = test.get();
        machine.Attach(std::move(test));
        Variant classic;
        StartUp(game, classic);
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
    TestHost* host = nullptr;          // attached to the machine; its onPoll sees every poll
    HeadlessHost* headless = nullptr;  // behind the host: the script's input and virtual clock
};

}  // namespace quadrake::testing
