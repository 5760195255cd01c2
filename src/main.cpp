// The program: reads the command line, builds the machine (screen, input, services and the host
// that shows and feeds them), runs the game and turns the way it ended into the exit status.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include <CLI/CLI.hpp>

#include "game/game.h"
#include "game/game_cycle.h"
#include "game/state_dump.h"
#include "platform/headless_host.h"
#include "platform/script.h"
#include "platform/script_player.h"
#include "platform/window_host.h"

namespace quadrake {
namespace {

constexpr int kUsageStatus = 2;

constexpr const char* kUsage =
    "Usage: quadrake [--headless] [--script FILE] [--seed SECONDS] [--pace FACTOR] [--fullscreen] [--help]\n";

constexpr const char* kOptionsHelp =
    "\n"
    "QUADRAKE " QUADRAKE_VERSION ", turn-based 3D artillery for two to four players.\n"
    "\n"
    "  --headless       play without a window, taking all input from the script (needs --script)\n"
    "  --script FILE    play the mouse and keyboard actions of FILE (in the window: as a demo)\n"
    "  --seed SECONDS   seed the random numbers with SECONDS instead of the clock (any real)\n"
    "  --pace FACTOR    scale the game's pauses (default 1; 0: no pauses)\n"
    "  --fullscreen     show the game on the whole screen\n"
    "  --help           show this text and exit\n";

constexpr const char* kNoDisplay =
    "quadrake: no display available; to play without a window run: quadrake --headless --script FILE\n";

struct Options {
    bool help = false;
    bool headless = false;
    std::optional<std::string> script;
    std::optional<double> seed;
    double pace = 1;
    bool fullscreen = false;
};

// A command line that parses but makes no sense.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Options ParseCommandLine(int argc, char** argv) {
    Options options;
    std::string script;
    double seed = 0;
    CLI::App app("quadrake");
    app.set_help_flag();  // the program prints its own usage text
    app.add_flag("--help", options.help);
    CLI::Option* headless = app.add_flag("--headless", options.headless);
    CLI::Option* scriptOption = app.add_option("--script", script);
    CLI::Option* seedOption = app.add_option("--seed", seed);
    CLI::Option* paceOption = app.add_option("--pace", options.pace);
    CLI::Option* fullscreen = app.add_flag("--fullscreen", options.fullscreen);
    headless->excludes(fullscreen);
    app.parse(argc, argv);
    if (options.help) return options;

    if (scriptOption->count() > 0) options.script = script;
    if (seedOption->count() > 0) {
        if (!std::isfinite(seed)) throw UsageError("--seed: SECONDS must be a finite number");
        options.seed = seed;
    }
    if (paceOption->count() > 0 && !(std::isfinite(options.pace) && options.pace >= 0)) {
        throw UsageError("--pace: FACTOR must be a finite number, 0 or more");
    }
    if (options.headless && !options.script) throw UsageError("--headless needs --script FILE");
    return options;
}

std::filesystem::path ProgramDir() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : program.parent_path();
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
        try {
            host = std::make_unique<WindowHost>(screen, inputState, WindowOptions{options.fullscreen},
                                                std::move(demo));
        } catch (const NoDisplayError&) {
            std::cerr << kNoDisplay;
            return 1;
        }
    }
    Input input(inputState, screen, *host);
    Services services(*host, options.pace);
    game.reset(new Game{screen, input, services, ProgramDir(), options.seed});

    try {
        RunProgram(*game);
    } catch (const ProgramEnd& end) {
        return end.status;
    }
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
