// The pace of the game's timed waits in the real window: runs the game in the SDL window at pace
// 1, playing a script as a demo, with a host in between that notes the wall-clock start and end
// of every wait. When the game ends it prints one line for every run of equal waits with no poll
// between them (a missile flight, the sparks of a blast):
//
//     wait_ms count nominal_ms measured_ms deviation_percent
//
// nominal is count x wait; measured runs from the start of the first wait to the end of the last.
//
//     quadrake_pace_probe SCRIPT SEED

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench_machine.h"
#include "game/game_cycle.h"
#include "headless/script_files.h"
#include "json/state_dump.h"
#include "replay/script.h"
#include "state/game.h"
#include "window/window_host.h"

namespace quadrake {
namespace {

using Clock = std::chrono::steady_clock;

struct WaitRun {
    double seconds = 0;  // the length of each wait
    int count = 0;
    Clock::time_point start;
    Clock::time_point end;
};

// Passes everything on to the window and notes when each wait begins and ends.
class TimedHost : public Host {
public:
    explicit TimedHost(std::unique_ptr<Host> window) : window_(std::move(window)) {}

    void Poll() override {
        pollSinceWait_ = true;
        window_->Poll();
    }
    void Delay(double seconds) override {
        const Clock::time_point start = Clock::now();
        window_->Delay(seconds);
        const Clock::time_point end = Clock::now();
        if (runs_.empty() || pollSinceWait_ || runs_.back().seconds != seconds) {
            runs_.push_back({seconds, 0, start, end});
        }
        ++runs_.back().count;
        runs_.back().end = end;
        pollSinceWait_ = false;
    }
    double ClockSeconds() override { return window_->ClockSeconds(); }
    void MouseMoved() override { window_->MouseMoved(); }
    void SetStatus(const std::string& status) override { window_->SetStatus(status); }

    const std::vector<WaitRun>& Runs() const { return runs_; }

private:
    std::unique_ptr<Host> window_;
    std::vector<WaitRun> runs_;
    bool pollSinceWait_ = true;
};

void PrintRuns(const std::vector<WaitRun>& runs) {
    std::printf("wait_ms count nominal_ms measured_ms deviation_percent\n");
    for (const WaitRun& run : runs) {
        const double nominal = run.seconds * run.count * 1000;
        const double measured = std::chrono::duration<double, std::milli>(run.end - run.start).count();
        std::printf("%g %d %.1f %.1f %+.2f\n", run.seconds * 1000, run.count, nominal, measured,
                    (measured - nominal) / nominal * 100);
    }
}

int Run(const std::string& scriptPath, double seed) {
    Machine machine;
    const auto game = std::make_unique<Game>(machine, bench::ProgramDir(), seed);
    ScriptPlayer demo(LoadScript(scriptPath), machine.screen, machine.inputState,
                      PngAndJsonFiles(machine.screen, [&] { return StateDump(*game); }));
    auto timed = std::make_unique<TimedHost>(
        std::make_unique<WindowHost>(machine.screen, machine.inputState, WindowOptions{}, std::move(demo)));
    const TimedHost& host = *timed;
    machine.Attach(std::move(timed));
    int status = 0;
    try {
        Variant classic;
        RunProgram(*game, classic);
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    PrintRuns(host.Runs());
    return status;
}

}  // namespace
}  // namespace quadrake

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quadrake_pace_probe SCRIPT SEED\n");
        return 2;
    }
    try {
        return quadrake::Run(argv[1], std::stod(argv[2]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quadrake_pace_probe: %s\n", error.what());
        return 1;
    }
}
