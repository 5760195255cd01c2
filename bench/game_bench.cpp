// One complete game of the real program at pace 0, from the click on START to the results
// screen: start-up, font, menu, battlefield, scene, one turn, the flight, the blast, results.

#include <benchmark/benchmark.h>

#include "bench_machine.h"
#include "game/game_cycle.h"
#include "game_script.h"

namespace quadrake::bench {
namespace {

// The run ended where the script ends it: on the results screen, player 2 the winner.
bool EndedOnResults(const Game& game) {
    return game.screen.Mode() == kMenuMode && game.players.state[1] == KnockedOut &&
           game.players.state[2] == InPlay && game.round.roundOver == Yes;
}

void WholeGameBench(benchmark::State& state) {
    const Script script = ParseScript(ShortestGameScript(), "shortest-game");
    for (auto _ : state) {
        BenchMachine machine(script, 0);
        try {
            Variant classic;
            RunProgram(machine.game, classic);
        } catch (const ProgramEnd&) {
        }
        if (!EndedOnResults(machine.game)) {
            state.SkipWithError("the game did not end on the results screen");
            break;
        }
        benchmark::DoNotOptimize(machine.game.screen.Pixels().data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items: games");
}
BENCHMARK(WholeGameBench)->Name("WholeGame/Pace0")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quadrake::bench
