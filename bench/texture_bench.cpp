// The window's share of every frame: the 640x480 and 320x200 screens converted from colour
// numbers into the window's ARGB8888 texture, and the limit they are held against, a plain copy
// of as many bytes as the texture holds.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench_machine.h"
#include "game/game_cycle.h"
#include "window/texture_conversion.h"

namespace quadrake::bench {
namespace {

// The program run by a script up to its end; the screen then shows what the script led to.
void RunScript(BenchMachine& machine) {
    try {
        RunProgram(machine.game);
    } catch (const ProgramEnd&) {
    }
}

// The screen of the first turn of a battle, or of the main menu.
const char* const kBattleScript = "wait 100\nclick 130 146\nwait 300\n";
const char* const kMenuScript = "wait 100\n";

void ConvertBench(benchmark::State& state, const char* script, int mode) {
    BenchMachine machine(ParseScript(script, "screen"), 0);
    RunScript(machine);
    const Screen& screen = machine.game.screen;
    if (screen.Mode() != mode) {
        state.SkipWithError("the script did not lead to the screen to convert");
        return;
    }
    const TexturePalette palette = MakeTexturePalette(screen.Palette());
    const int w = screen.Width();
    const int h = screen.Height();
    std::vector<std::uint32_t> texture(static_cast<std::size_t>(w * h));
    for (auto _ : state) {
        ConvertToTexture(screen.Pixels(), w, h, palette, texture.data(), w * 4);
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
    // Every pixel of the texture is its colour number's palette word.
    for (std::size_t i = 0; i < texture.size(); ++i) {
        if (texture[i] != palette[screen.Pixels()[i]]) {
            state.SkipWithError("the texture does not hold the screen's colours");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * w * h);
    state.SetBytesProcessed(state.iterations() * w * h * 4);
    state.SetLabel("items: pixels, bytes: texture bytes");
}

void CopyBench(benchmark::State& state, int w, int h) {
    const auto bytes = static_cast<std::size_t>(w * h * 4);
    std::vector<std::uint8_t> from(bytes, 7);
    std::vector<std::uint8_t> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * w * h);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.SetLabel("items: pixels, bytes: texture bytes");
}

BENCHMARK_CAPTURE(ConvertBench, 640x480, kBattleScript, kBattleMode)->Name("ConvertToTexture/640x480");
BENCHMARK_CAPTURE(CopyBench, 640x480, 640, 480)->Name("PlainCopy/640x480x4");
BENCHMARK_CAPTURE(ConvertBench, 320x200, kMenuScript, kMenuMode)->Name("ConvertToTexture/320x200");
BENCHMARK_CAPTURE(CopyBench, 320x200, 320, 200)->Name("PlainCopy/320x200x4");

}  // namespace
}  // namespace quadrake::bench
