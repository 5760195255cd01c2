#include "bench_machine.h"

#include <system_error>
#include <utility>

#include "game/battlefield.h"
#include "game/start_up.h"
#include "game/state_dump.h"

namespace quadrake::bench {

std::filesystem::path ProgramDir() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : program.parent_path();
}

BenchMachine::BenchMachine(Script script, double pace)
    : host(ScriptPlayer(std::move(script), screen, inputState, [this] { return StateDump(game); })),
      input(inputState, screen, host),
      services(host, pace),
      game{screen, input, services, ProgramDir(), {}} {}

void PrepareBattle(Game& game) {
    StartUp(game);
    game.screen.SetScreenMode(kBattleMode);
    PrepareBattlefield(game);
}

}  // namespace quadrake::bench
