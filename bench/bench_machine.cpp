/*
 * Puts a game on a headless machine driven by a script, and takes a game through start-up to a
 * freshly built battlefield.
 */
#include "bench_machine.h"

#include <memory>
#include <system_error>
#include <utility>

#include "game/battlefield.h"
#include "game/start_up.h"
#include "headless/script_files.h"
#include "json/state_dump.h"

namespace quadrake::bench {

std::filesystem::path ProgramDir() {
    // A link that cannot be read gives an empty path, not an exception.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : program.parent_path();
}

BenchMachine::BenchMachine(Script script, double pace) : machine(pace), game(machine, ProgramDir()) {
    // The dump callback keeps this, so the object must stay at its address while the host can call
    // it.
    machine.Attach(std::make_unique<HeadlessHost>(
        ScriptPlayer(std::move(script), machine.screen, machine.inputState,
                     PngAndJsonFiles(machine.screen, [this] { return StateDump(game); }))));
}

void PrepareBattle(Game& game, Variant& variant) {
    StartUp(game, variant);
    game.screen.SetScreenMode(kBattleMode);
    PrepareBattlefield(game);
}

}  // namespace quadrake::bench
