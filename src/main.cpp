// The program: reads the command line, builds the machine (screen, input, services and the host
// that shows and feeds them), runs the game and turns the way it ended into the exit status.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "command_line.h"
#include "extras/extras_variant.h"
#include "extras/player_kinds.h"
#include "game/game_cycle.h"
#include "headless/headless_host.h"
#include "headless/program_signals.h"
#include "headless/recorder.h"
#include "headless/recording_file.h"
#include "headless/run_outputs.h"
#include "headless/script.h"
#include "headless/script_player.h"
#include "headless/sound_file.h"
#include "headless/sound_track_host.h"
#include "machine/machine.h"
#include "output/extras_dump.h"
#include "output/file_write.h"
#include "output/shown_text.h"
#include "output/state_dump.h"
#include "settings/settings_format.h"
#include "settings/settings_keeper.h"
#include "settings/settings_place.h"
#include "sound/effects.h"
#include "state/game.h"
#include "window/window_host.h"
#include "window_loader.h"

namespace quadrake {
namespace {

constexpr int kUsageStatus = 2;

constexpr const char* kUsage =
    "Usage: quadrake [--headless] [--script FILE] [--seed SECONDS] [--pace FACTOR] [--record FILE] "
    "[--fullscreen] [--integer-scale] [--square-pixels] [--extras [--players LIST] [--mute]] [--sound] "
    "[--volume PERCENT] [--sound-out FILE] [--help] [--version]\n";

constexpr const char* kOptionsHelp =
    "\n"
    "QUADRAKE " QUADRAKE_VERSION
    ", turn-based 3D artillery for two to four players.\n"
    "\n"
    "  --headless       play without a window, taking all input from the script (needs --script)\n"
    "  --script FILE    play the mouse and keyboard actions of FILE (in the window: as a demo)\n"
    "  --seed SECONDS   seed the random numbers with SECONDS instead of the clock (any real)\n"
    "  --pace FACTOR    scale the game's pauses (default 1; 0: no pauses; at most 1000 to record)\n"
    "  --record FILE    write what the player does, with its timing, into FILE as a script that\n"
    "                   replays the game headless (its first line says how), and the state of\n"
    "                   the game at the end into FILE.state.json; FILE must be new\n"
    "  --fullscreen     show the game on the whole screen\n"
    "  --integer-scale  enlarge the screen by whole numbers only, with black borders around it\n"
    "  --square-pixels  show the 320x200 menu screens with square pixels (16:10), not at 4:3\n"
    "  --extras         extras mode, the game with more than the classic rules: computer players\n"
    "                   (EASY, FAIR and SHARP, chosen on the players page for each player)\n"
    "  --players LIST   with --extras: the players' types at start, player 1 first, two to four of\n"
    "                   human, easy, fair and sharp separated by commas (for example human,sharp)\n"
    "  --sound          the sounds of extras mode in the classic game\n"
    "  --mute           with --extras: extras mode without its sounds\n"
    "  --volume PERCENT the master volume of the sounds, 0 to 100 (default 80)\n"
    "  --sound-out FILE with --headless: write the whole game's sound as it would have played\n"
    "                   into FILE, a WAV file (16-bit, mono, 44100 Hz) as the game goes; FILE\n"
    "                   must be new, and the WAV format holds at most 4 GiB (13.5 hours)\n"
    "  --help           show this text and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "In the window: Alt+Enter or F11 switches between the window and the whole screen; F12 saves\n"
    "the screen as quadrake-NNNN.png in the current directory; M mutes and unmutes the sound.\n"
    "In extras mode the window keeps the menu's settings from one run to the next in\n"
    "$XDG_CONFIG_HOME/quadrake/settings.json (or ~/.config/quadrake/settings.json).\n";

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

// Where the window module lies: in the program's library folder once installed (lib/quadrake
// beside bin/), beside the program in the build tree.
std::vector<std::filesystem::path> WindowModuleDirs() {
    const std::filesystem::path program = ProgramDir();
    return {(program / QUADRAKE_MODULE_FROM_PROGRAM).lexically_normal(), program};
}

// The host that shows the game and feeds its input: the script player headless, else the window
// (playing the script as a demo when one is given).
std::unique_ptr<Host> MakeHost(const Options& options, std::optional<Script> script, Machine& machine,
                               const StateWriter& writeState) {
    if (options.headless) {
        return std::make_unique<HeadlessHost>(
            ScriptPlayer(std::move(*script), machine.screen, machine.inputState, writeState));
    }
    std::optional<ScriptPlayer> demo;
    if (script) demo.emplace(std::move(*script), machine.screen, machine.inputState, writeState);
    std::optional<float> soundVolume;
    if (options.SoundOn()) soundVolume = static_cast<float>(options.volume / 100);
    const WindowOptions windowOptions{
        options.fullscreen, {options.integerScale, options.squarePixels}, soundVolume};
    return OpenWindow(WindowModuleDirs(), machine.screen, machine.inputState, windowOptions, std::move(demo));
}

// Writes the end of the recording and the final state beside it; the exit status they give.
int FinishRecording(RecordingFile& file, RecordingHost& recorder, const StateWriter& finalState) {
    const int ended = recorder.Finish();
    const int status = std::max(ended, Report(file.Close()));
    // A recording that stopped short replays to another state than the game's last.
    if (status != 0 || !file.StatePath()) return status;
    return Report(
        WriteWholeFile(*file.StatePath(), StateText(finalState()), "final state", Replacing::NoFile));
}

// The settings a script starts from, by its settings line; a line that gives them wrongly is an
// error of the script.
KeptSettings ScriptSettings(const Script& script, const Options& options) {
    if (script.settings.empty()) return {};
    const std::string where =
        ShownName(script.fileName) + ":" + std::to_string(script.settingsLine) + ": settings: ";
    if (!options.extras) throw ScriptError(where + "only extras mode keeps settings: play it with --extras");
    const KeptSettingsRead read = ReadKeptSettings(script.settings);
    if (!read.problems.empty()) throw ScriptError(where + read.problems.front());
    return read.settings;
}

// In extras mode in the window without a script, the settings are kept between runs: read before
// the game starts, written when the menu is left. A script's run, in the window as a demo and
// headless, depends on the script alone.
std::optional<SettingsKeeper> KeepSettings(const Options& options, bool scripted) {
    if (!options.extras || scripted) return std::nullopt;
    const auto path = KeptSettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!path) return std::nullopt;
    return std::optional<SettingsKeeper>(std::in_place, *path);
}

// The game the options ask for: extras mode with --extras, else the classic game.
std::unique_ptr<Variant> ChosenVariant(const Options& options) {
    if (options.extras) return std::make_unique<ExtrasVariant>();
    return std::make_unique<Variant>();
}

int Run(const Options& options, std::optional<Script> script, const KeptSettings& startingSettings,
        RecordingFile* recordingFile, SoundFile* soundFile) {
    Machine machine(options.pace);
    Game game(machine, DataDir(), options.seed);
    game.extras.startingTypes = options.playerTypes;
    game.sound = options.SoundOn();
    game.extras.kept = startingSettings;
    std::optional<SettingsKeeper> keeper = KeepSettings(options, script.has_value());
    if (keeper) {
        game.extras.kept = keeper->Kept();
        machine.services.OnMenuLeft([&] { keeper->Keep(KeptSettingsOf(game)); });
    }
    const StateWriter writeState = [&] {
        nlohmann::json state = StateWithInput(game, machine.inputState);
        if (options.extras) state["extras"] = ExtrasDump(game.extras);
        return state;
    };

    std::unique_ptr<Host> host;
    try {
        host = MakeHost(options, std::move(script), machine, writeState);
    } catch (const NoDisplayError&) {
        std::cerr << kNoDisplay;
        return 1;
    }

    SoundTrackHost* soundTrack = nullptr;
    if (soundFile) {
        auto track = std::make_unique<SoundTrackHost>(std::move(host),
                                                      static_cast<float>(options.volume / 100), *soundFile);
        soundTrack = track.get();
        host = std::move(track);
    }

    RecordingHost* recorder = nullptr;
    if (recordingFile) {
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
        std::string header = RecordingHeader(QUADRAKE_VERSION, *game.seed, options.pace,
                                             recordingFile->Opened().path, ExtrasReplayOptions(options));
        // The replay starts from the same settings, wherever the game took them from.
        if (game.extras.kept != KeptSettings{}) {
            header += "\n" + SettingsLine(KeptSettingsJson(game.extras.kept).dump());
        }
        recorder->Begin(header);
    }

    int status = 0;
    const std::unique_ptr<Variant> variant = ChosenVariant(options);
    try {
        RunProgram(game, *variant);
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    if (recorder) status = std::max(status, FinishRecording(*recordingFile, *recorder, writeState));
    if (soundTrack) status = std::max({status, soundTrack->Finish(), Report(soundFile->Close())});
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
        // The message may repeat any word of the command line.
        std::cerr << "quadrake: " << Printable(error.what()) << '\n' << kUsage;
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

    TakeProgramSignals();
    try {
        std::optional<Script> script;
        KeptSettings startingSettings;
        if (options.script) {
            script = LoadScript(*options.script);
            // A recording replays only in the game it was made in: the computer players of
            // extras mode play their part of its recordings, and its menu pages differ.
            const RecordedIn recorded = RecordedGame(*options.script);
            if (!options.extras && recorded == RecordedIn::ExtrasMode) {
                std::cerr
                    << "quadrake: " << ShownName(*options.script)
                    << " was recorded in extras mode: replay it with --extras, as its first line says\n";
                return kUsageStatus;
            }
            if (options.extras && recorded == RecordedIn::ClassicGame) {
                std::cerr << "quadrake: " << ShownName(*options.script)
                          << " was recorded in the classic game: replay it without --extras, as its first "
                             "line says\n";
                return kUsageStatus;
            }
            startingSettings = ScriptSettings(*script, options);
        }
        // Opened before anything runs, so that a refused name ends the program before it starts.
        std::optional<RecordingFile> recording;
        std::vector<RunOutput> outputs;
        if (options.record) {
            recording.emplace(*options.record, options.script);
            if (recording->Opened().Failed()) return Report(recording->Opened());
            outputs.push_back({*options.record, "the recording"});
            if (recording->StatePath())
                outputs.push_back({*recording->StatePath(), "the recording's final state"});
        }
        std::optional<SoundFile> sound;
        if (options.soundOut) {
            sound.emplace(*options.soundOut, options.script, outputs, kSampleRate);
            if (sound->Opened().Failed()) return Report(sound->Opened());
            outputs.push_back({*options.soundOut, "the sound track"});
        }
        if (script) CheckScriptWrites(*script, outputs);
        return Run(options, std::move(script), startingSettings, recording ? &*recording : nullptr,
                   sound ? &*sound : nullptr);
    } catch (const ScriptError& error) {
        std::cerr << error.what() << '\n';
        return kUsageStatus;
    } catch (const OutputRefused& refused) {
        std::cerr << "quadrake: " << refused.what() << '\n';
        return kUsageStatus;
    } catch (const std::exception& error) {
        std::cerr << "quadrake: " << Printable(error.what()) << '\n';
        return 1;
    }
}
