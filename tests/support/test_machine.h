#pragma once
// A complete machine for a test: screen, input, services and a fresh game, driven by a headless
// script given as text.

#include <memory>
#include <string>

#include "game/game.h"
#include "platform/headless_host.h"

namespace quadrake::testing {

struct TestMachine {
    // pace scales the game's pauses on the virtual clock (0: no pauses).
    explicit TestMachine(const std::string& scriptText = "", double pace = 1);

    Screen screen;
    InputState inputState;
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<Input> input;
    std::unique_ptr<Services> services;
    std::unique_ptr<Game> game;
};

}  // namespace quadrake::testing
