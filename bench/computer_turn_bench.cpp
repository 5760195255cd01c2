// A computer player's thinking for one shot: its turn (choosing the aim, and at pace 0 the
// aim's movement drawn without pauses) and what it learns from where the shot came down, on a
// new battlefield every iteration; the same with its choice of weapon first; and the choice of
// weapon alone. The flight itself is not timed.

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <utility>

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

// Player 1, a computer player of the kind given, in a battle against a human player.
struct ComputerBattle {
    explicit ComputerBattle(float type) {
        machine.game.extras.startingTypes = {type, kHumanType};
        PrepareBattle(machine.game, extras);
    }
    BenchMachine machine;
    ExtrasVariant extras;
};

// What a benchmark times of a computer player's shot.
enum class Timed { Turn, TurnWithChoice, ChoiceAlone };

void ThinkingBench(benchmark::State& state, float type, Timed timed) {
    ComputerBattle battle(type);
    Game& game = battle.machine.game;
    int chosen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PrepareBattlefield(game);
        ForgetTheWind(game);
        game.round.currentPlayer = 1;
        game.round.missileLost = No;
        // The choice alone is timed as if a shot had read the wind, so that every rule of the
        // choice is looked at (the cluster's ends the choice of a first shot).
        if (timed == Timed::ChoiceAlone) game.extras.computers[1].shotsSeen = 1;
        state.ResumeTiming();
        if (timed != Timed::Turn) chosen += ChooseWeapon(game, 1, type, kEveryWeapon, game.extras);
        if (timed == Timed::ChoiceAlone) continue;
        ComputerTurn(game);
        state.PauseTiming();
        FlyMissile(game);
        state.ResumeTiming();
        LearnFromShot(game, 1);
    }
    benchmark::DoNotOptimize(chosen);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(timed == Timed::ChoiceAlone ? "items: choices" : "items: turns");
}

// Each benchmark for each computer kind, as ComputerTurn/EASY and so on.
const bool kRegistered = [] {
    const std::pair<const char*, Timed> benchmarks[] = {
        {"ComputerTurn/", Timed::Turn},
        {"ComputerTurnWithWeaponChoice/", Timed::TurnWithChoice},
        {"WeaponChoice/", Timed::ChoiceAlone}};
    for (const float type : {kEasyType, kFairType, kSharpType}) {
        for (const auto& [name, timed] : benchmarks) {
            benchmark::RegisterBenchmark((name + std::string(KindName(type))).c_str(), ThinkingBench, type,
                                         timed)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

}  // namespace
}  // namespace quadrake::bench
