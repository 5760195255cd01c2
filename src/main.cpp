// The program: reads the command line, builds the machine (screen, input, services and the host
// that shows and feeds them), runs the game and turns the way it ended into the exit status.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include <CLI/CLI.hpp>

#include "command_line.h"
#include "game/game.h"
#include "game/game_cycle.h"
#include "game/state_dump.h"
#include "platform/headless_host.h"
#include "platform/recorder.h"
#include "platform/script.h"
#include "platform/script_player.h"
#include "platform/window_host.h"

namespace quadrake {
namespace {

constexpr int kUsageStatus = 2;

constexpr const char* kUsage =
    "Usage: quadrake [--headless] [--script FILE] [--seed SECONDS] [--pace FACTOR] [--record FILE] "
    "[--fullscreen] [--integer-scale] [--square-pixels] [--help] [--version]\n";

constexpr const char* kOptionsHelp =
    "\n"
    "QUADRAKE " QUADRAKE_VERSION ", turn-based 3D artillery for two to four players.\n"
    "\n"
    "  --headless       play without a window, taking all input from the script (needs --script)\n"
    "  --script FILE    play the mouse and keyboard actions of FILE (in the window: as a demo)\n"
    "  --seed SECONDS   seed the random numbers with SECONDS instead of the clock (any real)\n"
    "  --pace FACTOR    scale the game's pauses (default 1; 0: no pauses)\n"
    "  --record FILE    write what the player does, with its timing, into FILE as a script that\n"
    "                   replays the game headless (its first line says how), and the state of\n"
    "                   the game at the end into FILE.state.json\n"
    "  --fullscreen     show the game on the whole screen\n"
    "  --integer-scale  enlarge the screen by whole numbers only, with black borders around it\n"
    "  --square-pixels  show the 320x200 menu screens with square pixels (16:10), not at 4:3\n"
    "  --help           show this text and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "In the window: Alt+Enter or F11 switches between the window and the whole screen; F12 saves\n"
    "the screen as quadrake-NNNN.png in the current directory.\n";

constexpr const char* kNoDisplay =
    "quadrake: no display available; to play without a window run: quadrake --headless --script FILE\n";

// The menu font the game reads at start-up.
constexpr const char* kFontFile = "quadrake.fod";

std::filesystem::path ProgramDir() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : program.parent_path();
}

// Where the game finds its menu font when it is not in the current directory: beside the program
// in the build tree, in the data directory once installed (share/quadrake beside bin/).
std::filesystem::path DataDir() {
    const std::filesystem::path program = ProgramDir();
    const std::filesystem::path installed = (program / QUADRAKE_DATA_FROM_PROGRAM).lexically_normal();
    std::error_code error;
    return std::filesystem::exists(installed / kFontFile, error) ? installed : program;
}

// The game's state dump, with the mouse and cursor as the player's hand left them.
nlohmann::json StateWithInput(const Game& game, const InputState& input) {
    nlohmann::json state = StateDump(game);
    const int mode = game.screen.Mode();
    state["input"] = {
        {"mouseX", std::clamp(input.mouse.x, 0, MouseRangeX(mode))},
        {"mouseY", std::clamp(input.mouse.y, 0, MouseRangeY(mode))},
        {"buttons", input.buttonsDown},
        {"cursorShown", input.cursorShown},
    };
    return state;
}

// A recording in the making: the script file and the host that writes it.
struct Recording {
    std::string path;
    std::ofstream file;
    std::unique_ptr<RecordingHost> host;
};

// Writes the end of the recording and the final state beside it; the exit status, given the
// game's own.
int FinishRecording(Recording& recording, const nlohmann::json& finalState, int status) {
    recording.host->Finish();
    recording.file.close();
    if (!recording.file) {
        std::cerr << "quadrake: " << recording.path << ": cannot write the recording\n";
        return 1;
    }
    const std::string statePath = recording.path + ".state.json";
    std::ofstream state(statePath, std::ios::binary | std::ios::trunc);
    state << finalState.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    state.close();
    if (!state) {
        std::cerr << "quadrake: " << statePath << ": cannot write the final state\n";
        return 1;
    }
    return status;
}

int Run(const Options& options, std::optional<Script> script) {
    Screen screen;
    InputState inputState;
    std::unique_ptr<Game> game;
    const StateWriter writeState = [&] { return StateWithInput(*game, inputState); };

    std::unique_ptr<Host> host;
    if (options.headless) {
        host = std::make_unique<HeadlessHost>(
            ScriptPlayer(std::move(*script), screen, inputState, writeState));
    } else {
        std::optional<ScriptPlayer> demo;
        if (script) demo.emplace(std::move(*script), screen, inputState, writeState);
        const WindowOptions windowOptions{options.fullscreen, {options.integerScale, options.squarePixels}};
        try {
            host = std::make_unique<WindowHost>(screen, inputState, windowOptions, std::move(demo));
        } catch (const NoDisplayError&) {
            std::cerr << kNoDisplay;
            return 1;
        }
    }

    std::optional<Recording> recording;
    Host* gameHost = host.get();
    if (options.record) {
        recording.emplace();
        recording->path = *options.record;
        recording->file.open(recording->path, std::ios::binary | std::ios::trunc);
        if (!recording->file) {
            std::cerr << "quadrake: " << recording->path << ": cannot write the recording: "
                      << std::strerror(errno) << '\n';
            return 1;
        }
        recording->host = std::make_unique<RecordingHost>(*host, inputState, recording->file);
        gameHost = recording->host.get();
    }
    Input input(inputState, screen, *gameHost);
    Services services(*gameHost, options.pace);

    std::optional<double> seed = options.seed;
    if (recording) {
        // The seed that start-up would take from the clock, taken here so that the recording
        // can name it.
        if (!seed) seed = services.ClockSeconds();
        recording->file << RecordingHeader(QUADRAKE_VERSION, *seed, options.pace, recording->path) << '\n';
    }
    game.reset(new Game{screen, input, services, DataDir(), seed});

    int status = 0;
    try {
        RunProgram(*game);
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    if (recording) status = FinishRecording(*recording, writeState(), status);
    return status;
}

}  // namespace
}  // namespace quadrake

int main(int argc, char** argv) {
    using namespace quadrake;
    Options options;
    try {
        options = ParseCommandLine(argc, argv);
    } catch (const CLI::ParseError& error) {
        std::cerr << "quadrake: " << error.what() << '\n' << kUsage;
        return kUsageStatus;
    } catch (const UsageError& error) {
        std::cerr << "quadrake: " << error.what() << '\n' << kUsage;
        return kUsageStatus;
    }
    if (options.help) {
        std::cout << kUsage << kOptionsHelp;
        return 0;
    }
    if (options.version) {
        std::cout << "quadrake " QUADRAKE_VERSION "\n";
        return 0;
    }

    try {
        std::optional<Script> script;
        if (options.script) script = LoadScript(*options.script);
        return Run(options, std::move(script));
    } catch (const ScriptError& error) {
        std::cerr << error.what() << '\n';
        return kUsageStatus;
    } catch (const std::exception& error) {
        std::cerr << "quadrake: " << error.what() << '\n';
        return 1;
    }
}
