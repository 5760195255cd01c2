// A computer player's thinking for one shot: its turn (choosing the aim, and at pace 0 the
// aim's movement drawn without pauses) and what it learns from where the shot came down, on a
// new battlefield every iteration. The flight itself is not timed.

#include <benchmark/benchmark.h>

#include "ballistics/flight.h"
#include "bench_machine.h"
#include "extras/computer_player.h"
#include "extras/computer_turn.h"
#include "extras/extras_variant.h"
#include "extras/player_kinds.h"
#include "game/battlefield.h"

namespace quadrake::bench {
namespace {

void ComputerTurnBench(benchmark::State& state, float type) {
    BenchMachine machine;
    Game& game = machine.game;
    game.extras.startingTypes = {type, kHumanType};
    ExtrasVariant extras;
    PrepareBattle(game, extras);
    for (auto _ : state) {
        state.PauseTiming();
        PrepareBattlefield(game);
        ForgetTheWind(game);
        game.round.currentPlayer = 1;
        game.round.missileLost = No;
        state.ResumeTiming();
        ComputerTurn(game);
        state.PauseTiming();
        FlyMissile(game);
        state.ResumeTiming();
        LearnFromShot(game, 1);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items: turns");
}
BENCHMARK_CAPTURE(ComputerTurnBench, Easy, kEasyType)
    ->Name("ComputerTurn/EASY")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ComputerTurnBench, Fair, kFairType)
    ->Name("ComputerTurn/FAIR")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ComputerTurnBench, Sharp, kSharpType)
    ->Name("ComputerTurn/SHARP")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quadrake::bench
