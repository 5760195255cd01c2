// The program in the browser: reads the command line the page hands it (from the page's address),
// builds the machine around the canvas host, runs the game and tells the page how it ended. The
// page has put the menu font into the current directory before.

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <CLI/CLI.hpp>

#include "command_line.h"
#include "game/game_cycle.h"
#include "headless/recorder.h"
#include "headless/recording_file.h"
#include "machine/machine.h"
#include "state/game.h"
#include "web/web_host.h"

namespace quadrake {
namespace {

constexpr int kUsageStatus = 2;

// What only the desktop has: the headless mode, demos and the window's shape.
void RefuseDesktopOptions(const Options& options) {
    if (options.headless || options.script) throw UsageError("--headless and --script: not in the browser");
    if (options.fullscreen || options.integerScale || options.squarePixels) {
        throw UsageError(
            "--fullscreen, --integer-scale and --square-pixels: not in the browser (the page "
            "has its own full screen)");
    }
}

int Run(const Options& options) {
    Machine machine(options.pace);
    Game game(machine, {}, options.seed);
    game.sound = options.SoundOn();
    std::optional<float> soundVolume;
    if (options.SoundOn()) soundVolume = static_cast<float>(options.volume / 100);
    std::unique_ptr<Host> host = std::make_unique<WebHost>(machine.screen, machine.inputState, soundVolume);

    // A recording goes into the page's memory, where the page (or a test) can take it.
    std::optional<RecordingFile> recordingFile;
    RecordingHost* recorder = nullptr;
    if (options.record) {
        recordingFile.emplace(*options.record, std::nullopt);
        if (recordingFile->Opened().Failed()) return Report(recordingFile->Opened());
        auto recording = std::make_unique<RecordingHost>(std::move(host), machine.inputState, machine.screen,
                                                         *recordingFile);
        recorder = recording.get();
        host = std::move(recording);
    }
    machine.Attach(std::move(host));
    if (recorder) {
        // The seed that start-up would take from the clock, taken here so that the recording
        // can name it.
        if (!game.seed) game.seed = machine.services.ClockSeconds();
        recorder->Begin(RecordingHeader(QUADRAKE_VERSION, *game.seed, options.pace, *options.record,
                                        ExtrasReplayOptions(options)));
    }

    int status = 0;
    try {
        Variant classic;
        RunProgram(game, classic);
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    if (recorder) status = std::max({status, recorder->Finish(), Report(recordingFile->Close())});
    return status;
}

int Main(int argc, char** argv) {
    Options options;
    try {
        options = ParseCommandLine(argc, argv);
        RefuseDesktopOptions(options);
    } catch (const CLI::ParseError& error) {
        std::cerr << "quadrake: " << error.what() << '\n';
        return kUsageStatus;
    } catch (const UsageError& error) {
        std::cerr << "quadrake: " << error.what() << '\n';
        return kUsageStatus;
    }
    if (options.help || options.version) {
        std::cout << "quadrake " QUADRAKE_VERSION
                     " in the browser: the page's address passes options, as "
                     "index.html?seed=SECONDS&pace=FACTOR\n";
        return 0;
    }
    try {
        return Run(options);
    } catch (const std::exception& error) {
        std::cerr << "quadrake: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace
}  // namespace quadrake

int main(int argc, char** argv) {
    const int status = quadrake::Main(argc, argv);
    quadrake::ShowProgramEnd(status);
    return status;
}
