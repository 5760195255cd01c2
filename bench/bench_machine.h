#pragma once
// A complete headless machine around a fresh game, put together as the program puts it together:
// the screen, the input, the services and the scripted host on the virtual clock.

#include <filesystem>

#include "game/variant.h"
#include "headless/headless_host.h"
#include "replay/script.h"
#include "state/game.h"

namespace quadrake::bench {

// Where the benchmark program lies; the menu font is built beside it.
std::filesystem::path ProgramDir();

struct BenchMachine {
    // pace scales the game's pauses on the virtual clock (0: no pauses).
    explicit BenchMachine(Script script = {}, double pace = 0);

    Machine machine;
    Game game;
};

// A game on the battle screen with its battlefield built, as PlayRound finds it: start-up with the
// clock's seed (noon on the virtual clock, the same every time), the 640x480 mode and a fresh
// battlefield, the variant started with it.
void PrepareBattle(Game& game, Variant& variant);

}  // namespace quadrake::bench
