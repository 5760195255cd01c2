// A computer player's thinking for one shot: its turn (choosing the weapon and the aim, and at
// pace 0 the aim's movement drawn without pauses) and what it learns from where the shot came
// down, on a new battlefield every iteration; and the choice of weapon alone. The flight itself
// is not timed.

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <utility>

#include "ballistics/flight.h"
#include "bench_machine.h"
#include "extras/arsenal.h"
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
enum class Timed { Turn, ChoiceAlone };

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
        // The turn chooses among every weapon, as at a match's start.
        game.extras.arsenal.stock[1] = kEveryWeapon;
        state.ResumeTiming();
        if (timed == Timed::ChoiceAlone) {
            chosen += ChooseWeapon(game, 1, type, kEveryWeapon, game.extras);
            continue;
        }
        ComputerTurn(game);
        state.PauseTiming();
        chosen += game.extras.arsenal.chosen[1];
        FlyMissile(game, ChosenWeapon(game, 1));
        state.ResumeTiming();
        LearnFromShot(game, 1);
    }
    benchmark::DoNotOptimize(chosen);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(timed == Timed::ChoiceAlone ? "items: choices" : "items: turns");
}

// Each benchmark for each computer kind, as ComputerTurn/EASY and so on.
const bool kRegistered = [] {
    const std::pair<const char*, Timed> benchmarks[] = {{"ComputerTurn/", Timed::Turn},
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
