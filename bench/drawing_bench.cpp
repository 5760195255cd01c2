// The battle's drawing: the battlefield, the terrain and the whole scene PlayRound draws before
// the first turn, the scene drawn again after a blast's mark on the ground, and the limits the
// terrain is held against: a plain fill of as many pixels, and the same pixels stored one by one.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "ballistics/ground_mark.h"
#include "bench_machine.h"
#include "extras/arsenal.h"
#include "extras/extras_variant.h"
#include "extras/readable_battle.h"
#include "extras/shot_readout.h"
#include "game/battlefield.h"
#include "game/turn_cycle.h"
#include "view3d/markers.h"
#include "view3d/terrain.h"

namespace quadrake::bench {
namespace {

// The view window of the battle, set as PlayRound sets it before drawing.
void SetBattleWindow(Game& game) {
    game.viewWindow = {-17, -8, 39, 19};
    game.screen.SetWorldWindow(game.viewWindow.left, game.viewWindow.bottom, game.viewWindow.right,
                               game.viewWindow.top, false);
}

// A classic battle about to be drawn: its battlefield built and the view window set.
void PrepareDrawnBattle(Game& game) {
    Variant classic;
    PrepareBattle(game, classic);
    SetBattleWindow(game);
}

// The scene of a battle as PlayRound draws it up to the first turn.
void DrawScene(Game& game) {
    game.screen.ClearScreen();
    DrawTerrain(game);
    SaveMarkerBlocks(game);
    DrawMarkers(game);
    for (int p = 1; p <= ToInt(game.settings.numPlayers); ++p) DrawDome(game, p);
}

// Every terrain colour is a colour other than 0, so on a cleared screen the pixels the terrain
// sets are exactly those that are no longer 0.
std::int64_t TerrainPixels(Game& game) {
    game.screen.ClearScreen();
    DrawTerrain(game);
    const auto pixels = game.screen.Pixels();
    return std::count_if(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p != 0; });
}

void PrepareBattlefieldBench(benchmark::State& state) {
    BenchMachine machine;
    Variant classic;
    PrepareBattle(machine.game, classic);
    for (auto _ : state) {
        // A new wind, placement and landscape each time, as every game draws them.
        PrepareBattlefield(machine.game);
        benchmark::DoNotOptimize(machine.game.heightMap);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("battlefields");
}
BENCHMARK(PrepareBattlefieldBench)->Name("PrepareBattlefield");

void DrawTerrainBench(benchmark::State& state) {
    BenchMachine machine;
    Game& game = machine.game;
    PrepareDrawnBattle(game);
    const std::int64_t pixels = TerrainPixels(game);
    // The screen counts one revision for each drawing call: here, one for each line.
    const std::uint64_t before = game.screen.Revision();
    DrawTerrain(game);
    const auto lines = static_cast<double>(game.screen.Revision() - before);
    for (auto _ : state) {
        DrawTerrain(game);
        benchmark::DoNotOptimize(game.screen.Pixels().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
    state.counters["pixels"] = static_cast<double>(pixels);
    state.counters["lines"] = lines;
    state.counters["lines/s"] = benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel("items: pixels set");
}
BENCHMARK(DrawTerrainBench)->Name("DrawTerrain");

// The limit for the terrain: a plain fill of as many pixels as the terrain sets, one after the
// other in the battle screen's memory.
void PlainFillBench(benchmark::State& state) {
    BenchMachine machine;
    Variant classic;
    PrepareBattle(machine.game, classic);
    SetBattleWindow(machine.game);
    const std::int64_t pixels = TerrainPixels(machine.game);
    std::vector<std::uint8_t> screen(640 * 480);
    std::uint8_t colour = 1;
    for (auto _ : state) {
        std::fill(screen.begin(), screen.begin() + pixels, colour);
        colour = static_cast<std::uint8_t>(colour % 15 + 1);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
    state.counters["pixels"] = static_cast<double>(pixels);
    state.SetLabel("items: pixels set");
}
BENCHMARK(PlainFillBench)->Name("PlainFill/TerrainPixels");

// The limit the terrain is held to: the same pixels stored one at a time, each at its own place
// on the screen, the stores the terrain cannot do without and none of the work of finding them.
// Each iteration draws the terrain and then makes those stores, each timed on its own, so that
// both see the same load of the machine; the ratio of their total times is the figure.
void TerrainAgainstOneByOneBench(benchmark::State& state) {
    BenchMachine machine;
    Game& game = machine.game;
    PrepareDrawnBattle(game);
    TerrainPixels(game);
    const auto terrain = game.screen.Pixels();
    std::vector<std::uint32_t> places;
    for (std::size_t i = 0; i < terrain.size(); ++i)
        if (terrain[i] != 0) places.push_back(static_cast<std::uint32_t>(i));
    std::vector<std::uint8_t> screen(terrain.size());
    std::uint8_t colour = 1;
    using Clock = std::chrono::steady_clock;
    Clock::duration drawing{};
    Clock::duration storing{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        DrawTerrain(game);
        benchmark::DoNotOptimize(game.screen.Pixels().data());
        benchmark::ClobberMemory();
        const Clock::time_point drawn = Clock::now();
        for (const std::uint32_t at : places) screen[at] = colour;
        colour = static_cast<std::uint8_t>(colour % 15 + 1);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
        const Clock::time_point stored = Clock::now();
        drawing += drawn - start;
        storing += stored - drawn;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["terrain_us"] = std::chrono::duration<double, std::micro>(drawing).count() / iterations;
    state.counters["one_by_one_us"] = std::chrono::duration<double, std::micro>(storing).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(drawing) / std::chrono::duration<double>(storing);
    state.counters["pixels"] = static_cast<double>(places.size());
    state.SetLabel("ratio: terrain / one-by-one stores, limit 3");
}
BENCHMARK(TerrainAgainstOneByOneBench)->Name("DrawTerrain/AgainstOneByOneStores");

void DrawSceneBench(benchmark::State& state) {
    BenchMachine machine;
    Game& game = machine.game;
    PrepareDrawnBattle(game);
    const std::uint64_t before = game.screen.Revision();
    DrawScene(game);
    const auto calls = static_cast<double>(game.screen.Revision() - before);
    for (auto _ : state) {
        DrawScene(game);
        benchmark::DoNotOptimize(game.screen.Pixels().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
    state.counters["draw_calls"] = calls;
    state.SetLabel("items: screen pixels");
}
BENCHMARK(DrawSceneBench)->Name("DrawScene");

// A blast's mark on the ground under player 2 and the scene drawn anew on it; the ground is put
// back as it was before each blast, so that every iteration reshapes the same landscape.
void MarkGroundAndDrawSceneBench(benchmark::State& state) {
    BenchMachine machine;
    Game& game = machine.game;
    PrepareDrawnBattle(game);
    const Weapon& weapon = kWeapons[static_cast<std::size_t>(state.range(0))];
    const HeightMap battlefield = game.heightMap;
    for (auto _ : state) {
        game.heightMap = battlefield;
        MarkGround(game.heightMap, weapon.mark, game.players.posX[2], game.players.posY[2],
                   game.settings.hillHeight);
        DrawScene(game);
        benchmark::DoNotOptimize(game.screen.Pixels().data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(weapon.name));
}
BENCHMARK(MarkGroundAndDrawSceneBench)->Name("MarkGround+DrawScene")->DenseRange(1, kWeapons.size() - 1);

// The same blast in a battle of extras mode as its turn cycle redraws it: the players stood on
// the new ground, the scene drawn anew, and the readable battle's marks (the wind, the players'
// colours and numbers, player 1's landing cross, his read-out and his weapon) drawn again.
void MarkGroundAndRedrawBattleBench(benchmark::State& state) {
    BenchMachine machine;
    Game& game = machine.game;
    PrepareDrawnBattle(game);
    ExtrasVariant extras;
    StockArsenal(game);
    DrawScene(game);
    DrawReadableScene(game);
    game.missile.position = {0, game.players.posX[2], game.players.posY[2], game.players.posZ[2]};
    ReadShot(game, 1, false);
    const Weapon& weapon = kWeapons[static_cast<std::size_t>(state.range(0))];
    const HeightMap battlefield = game.heightMap;
    const PerPlayer heights = game.players.posZ;
    for (auto _ : state) {
        game.heightMap = battlefield;
        game.players.posZ = heights;
        MarkGround(game.heightMap, weapon.mark, game.players.posX[2], game.players.posY[2],
                   game.settings.hillHeight);
        RedrawScene(game);
        extras.SceneRedrawn(game, 1);
        benchmark::DoNotOptimize(game.screen.Pixels().data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(weapon.name));
}
BENCHMARK(MarkGroundAndRedrawBattleBench)
    ->Name("MarkGround+RedrawBattle")
    ->DenseRange(1, kWeapons.size() - 1);

}  // namespace
}  // namespace quadrake::bench
