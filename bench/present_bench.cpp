// The window's share of every frame: the screen enlarged into a window-sized frame by the
// picture scaler, the whole picture or the part that shows a box of 5% of the screen, each
// iteration timed against a plain copy of the whole frame in the same run (limits: 3 times the
// copy for the whole picture, half of it for the box).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_machine.h"
#include "game/game_cycle.h"
#include "layout/picture_scaler.h"
#include "layout/window_layout.h"

namespace quadrake::bench {
namespace {

// The screen of the first turn of a battle, or of the main menu.
const char* const kBattleScript = "wait 100\nclick 130 146\nwait 300\n";
const char* const kMenuScript = "wait 100\n";

// A box of 5% of the screen's pixels, in its middle.
DrawnBox FivePercentBox(int width, int height) {
    const int w = width * 224 / 1000;
    const int h = height * 224 / 1000;
    const int left = (width - w) / 2;
    const int top = (height - h) / 2;
    return {left, top, left + w - 1, top + h - 1};
}

void PresentBench(benchmark::State& state, const char* script, int mode, PixelSize window, bool box) {
    BenchMachine machine(ParseScript(script, "screen"), 0);
    try {
        Variant classic;
        RunProgram(machine.game, classic);
    } catch (const ProgramEnd&) {
    }
    const Screen& screen = machine.game.screen;
    if (screen.Mode() != mode) {
        state.SkipWithError("the script did not lead to the screen to show");
        return;
    }
    const PixelSize screenSize{screen.Width(), screen.Height()};
    const PixelRect picture = PictureRect(window, screenSize, Scaling{});
    PictureScaler scaler(screenSize, {picture.w, picture.h}, screen.Palette(), FrameFormat{});
    const DrawnBox drawn = box ? FivePercentBox(screen.Width(), screen.Height())
                               : DrawnBox{0, 0, screen.Width() - 1, screen.Height() - 1};
    const PixelRect rect = scaler.Covering(drawn);
    const int pitch = window.w * 4;
    const auto bytes = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(window.h);
    std::vector<std::uint8_t> frame(bytes);
    std::vector<std::uint8_t> copy(bytes);
    std::uint8_t* corner = frame.data() +
                           static_cast<std::size_t>(picture.y) * static_cast<std::size_t>(pitch) +
                           static_cast<std::size_t>(picture.x) * 4;
    using Clock = std::chrono::steady_clock;
    Clock::duration scaling{};
    Clock::duration copying{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        scaler.Draw(screen.Pixels(), rect, corner, pitch);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
        const Clock::time_point scaled = Clock::now();
        std::memcpy(copy.data(), frame.data(), bytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();
        scaling += scaled - start;
        copying += copied - scaled;
    }
    // The middle of every screen pixel shows its colour, where it is a window pixel of that
    // screen pixel alone.
    const FrameColours colours = MakeFrameColours(screen.Palette(), FrameFormat{});
    for (int y = drawn.top; y <= drawn.bottom; ++y) {
        for (int x = drawn.left; x <= drawn.right; ++x) {
            const PixelPoint at = ScreenPixelToWindow({0, 0, picture.w, picture.h}, screenSize, {x, y});
            const ScaleAxis::Tap column = scaler.Columns().taps[static_cast<std::size_t>(at.x)];
            const ScaleAxis::Tap row = scaler.Rows().taps[static_cast<std::size_t>(at.y)];
            if (column.share != kShareWhole || row.share != kShareWhole) continue;
            std::uint32_t shown = 0;
            std::memcpy(&shown, corner + static_cast<std::ptrdiff_t>(at.y) * pitch + at.x * 4, 4);
            if (shown != colours[screen.Pixel(x, y)]) {
                state.SkipWithError("the frame does not show the screen");
                return;
            }
        }
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["present_us"] = std::chrono::duration<double, std::micro>(scaling).count() / iterations;
    state.counters["memcpy_us"] = std::chrono::duration<double, std::micro>(copying).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(scaling) / std::chrono::duration<double>(copying);
    state.counters["window_pixels"] = static_cast<double>(rect.w) * rect.h;
    state.SetLabel(box ? "ratio: a 5% box / memcpy of the frame, limit 0.5"
                       : "ratio: the whole picture / memcpy of the frame, limit 3");
}

constexpr PixelSize kDefaultWindow{1269, 952};
constexpr PixelSize kFullHd{1920, 1080};

BENCHMARK_CAPTURE(PresentBench, battle_1269x952, kBattleScript, kBattleMode, kDefaultWindow, false)
    ->Name("Present/battle/1269x952/whole");
BENCHMARK_CAPTURE(PresentBench, battle_1269x952_box, kBattleScript, kBattleMode, kDefaultWindow, true)
    ->Name("Present/battle/1269x952/box5%");
BENCHMARK_CAPTURE(PresentBench, battle_1920x1080, kBattleScript, kBattleMode, kFullHd, false)
    ->Name("Present/battle/1920x1080/whole");
BENCHMARK_CAPTURE(PresentBench, battle_1920x1080_box, kBattleScript, kBattleMode, kFullHd, true)
    ->Name("Present/battle/1920x1080/box5%");
BENCHMARK_CAPTURE(PresentBench, menu_1269x952, kMenuScript, kMenuMode, kDefaultWindow, false)
    ->Name("Present/menu/1269x952/whole");
BENCHMARK_CAPTURE(PresentBench, menu_1269x952_box, kMenuScript, kMenuMode, kDefaultWindow, true)
    ->Name("Present/menu/1269x952/box5%");
BENCHMARK_CAPTURE(PresentBench, menu_1920x1080, kMenuScript, kMenuMode, kFullHd, false)
    ->Name("Present/menu/1920x1080/whole");
BENCHMARK_CAPTURE(PresentBench, menu_1920x1080_box, kMenuScript, kMenuMode, kFullHd, true)
    ->Name("Present/menu/1920x1080/box5%");

}  // namespace
}  // namespace quadrake::bench
