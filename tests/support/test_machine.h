#pragma once
// A complete machine for a test: screen, input, services and a fresh game, driven by a headless
// script given as text.

#include <memory>
#include <string>

#include "headless/headless_host.h"
#include "state/game.h"

namespace quadrake::testing {

struct TestMachine {
    // pace scales the game's pauses on the virtual clock (0: no pauses).
    explicit TestMachine(const std::string& scriptText = "", double pace = 1);

    Machine machine;
    Screen& screen = machine.screen;
    InputState& inputState = machine.inputState;
    Services& services = machine.services;
    std::unique_ptr<Game> game = std::make_unique<Game>(machine);
    HeadlessHost* host = nullptr;  // attached to the machine
};

}  // namespace quadrake::testing
