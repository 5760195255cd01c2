// A computer player's thinking for one shot: its turn (choosing the aim, and at pace 0 the
// aim's movement drawn without pauses) and what it learns from where the shot came down, on a
// new battlefield every iteration; the same with its choice of weapon first; and the choice of
// weapon alone. The flight itself is not timed.

#include <benchmark/benchmark.h>

#include <array>

#include "ballistics/flight.h"
#include "bench_machine.h"
#include "extras/computer_player.h"
#include "extras/computer_turn.h"
#include "extras/extras_variant.h"
#include "extras/player_kinds.h"
#include "extras/weapon_choice.h"
#include "game/battlefield.h"

namespace quadrake::bench {
namespace {

// A stock of each weapon, so that every choice is open.
constexpr std::array<int, kWeapons.size()> kEveryWeapon{1, 3, 3, 3, 3, 3};

void ComputerTurnBench(benchmark::State& state, float type, bool choosing) {
    BenchMachine machine;
    Game& game = machine.game;
    game.extras.startingTypes = {type, kHumanType};
    ExtrasVariant extras;
    PrepareBattle(game, extras);
    int chosen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PrepareBattlefield(game);
        ForgetTheWind(game);
        game.round.currentPlayer = 1;
        game.round.missileLost = No;
        state.ResumeTiming();
        if (choosing) chosen += ChooseWeapon(game, 1, type, kEveryWeapon, game.extras);
        ComputerTurn(game);
        state.PauseTiming();
        FlyMissile(game);
        state.ResumeTiming();
        LearnFromShot(game, 1);
    }
    benchmark::DoNotOptimize(chosen);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items: turns");
}

// The choice alone, on a new battlefield every iteration, after one shot has read the wind, so
// that every rule of the choice is looked at (the cluster's ends the choice of a first shot).
void WeaponChoiceBench(benchmark::State& state, float type) {
    BenchMachine machine;
    Game& game = machine.game;
    game.extras.startingTypes = {type, kHumanType};
    ExtrasVariant extras;
    PrepareBattle(game, extras);
    int chosen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PrepareBattlefield(game);
        game.extras.computers[1].shotsSeen = 1;
        state.ResumeTiming();
        chosen += ChooseWeapon(game, 1, type, kEveryWeapon, game.extras);
    }
    benchmark::DoNotOptimize(chosen);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items: choices");
}
BENCHMARK_CAPTURE(ComputerTurnBench, Easy, kEasyType, false)
    ->Name("ComputerTurn/EASY")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ComputerTurnBench, Fair, kFairType, false)
    ->Name("ComputerTurn/FAIR")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ComputerTurnBench, Sharp, kSharpType, false)
    ->Name("ComputerTurn/SHARP")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ComputerTurnBench, EasyChoosing, kEasyType, true)
    ->Name("ComputerTurnWithWeaponChoice/EASY")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ComputerTurnBench, FairChoosing, kFairType, true)
    ->Name("ComputerTurnWithWeaponChoice/FAIR")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ComputerTurnBench, SharpChoosing, kSharpType, true)
    ->Name("ComputerTurnWithWeaponChoice/SHARP")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WeaponChoiceBench, Easy, kEasyType)
    ->Name("WeaponChoice/EASY")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WeaponChoiceBench, Fair, kFairType)
    ->Name("WeaponChoice/FAIR")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WeaponChoiceBench, Sharp, kSharpType)
    ->Name("WeaponChoice/SHARP")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quadrake::bench
