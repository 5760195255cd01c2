#include "app/program.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include <CLI/CLI.hpp>

#include "app/usage.h"
#include "extras/extras_variant.h"
#include "files/file_write.h"
#include "files/shown_text.h"
#include "game/game_cycle.h"
#include "game/start_up.h"
#include "json/extras_dump.h"
#include "json/state_dump.h"
#include "replay/recorder.h"
#include "replay/recording_file.h"
#include "settings/settings_format.h"
#include "settings/settings_keeper.h"

namespace quadrake {

namespace {

// What the options ask of the game before it starts: its sound, extras mode's players and the
// settings it starts from; the variant it plays, extras mode with --extras, else the classic game.
std::unique_ptr<Variant> SetVariant(Game& game, const Options& options,
                                    const KeptSettings& startingSettings) {
    game.extras.startingTypes = options.playerTypes;
    game.sound = options.SoundOn();
    game.extras.kept = startingSettings;
    if (options.extras) return std::make_unique<ExtrasVariant>();
    return std::make_unique<Variant>();
}

// The first of a network room's lines in the script, its marks and its seats' players, which only
// a room's log holds; none in a game at home.
const ScriptAction* FirstRoomLine(const Script& script) {
    for (const ScriptAction& action : script.actions) {
        if (action.kind == ScriptAction::Kind::Lead || action.kind == ScriptAction::Kind::Seat)
            return &action;
    }
    return nullptr;
}

// The lines of a network room's log belong to extras mode, whose seats they tell of.
void CheckRoomLines(const Script& script, const Options& options) {
    const ScriptAction* action = FirstRoomLine(script);
    if (options.extras || !action) return;
    const char* name = action->kind == ScriptAction::Kind::Lead ? "lead" : "seat";
    throw ScriptError(ShownName(script.fileName) + ":" + std::to_string(action->line) + ": " + name +
                      ": only extras mode plays network rooms: play it with --extras");
}

// A recording replays only in the game it was made in: the computer players of extras mode play
// their part of its recordings, and its menu pages differ.
void CheckRecordedGame(const Script& script, const Options& options) {
    const std::string& path = script.fileName;
    const RecordedIn recorded = RecordedGame(script);
    if (!options.extras && recorded == RecordedIn::ExtrasMode) {
        throw ProgramRefused(
            ShownName(path) + " was recorded in extras mode: replay it with --extras, as its first line says",
            kUsageStatus);
    }
    if (options.extras && recorded == RecordedIn::ClassicGame) {
        throw ProgramRefused(ShownName(path) +
                                 " was recorded in the classic game: replay it without --extras, as its "
                                 "first line says",
                             kUsageStatus);
    }
}

// The options a script plays with: an extras-mode recording replays from the seed its first line
// names when no --seed is given, as a network room's log does; one of the classic game takes the
// clock's, as it always has.
Options ReplayOptions(Options options, const std::optional<Script>& script) {
    if (!options.seed && script && RecordedGame(*script) == RecordedIn::ExtrasMode)
        options.seed = RecordedSeed(script->firstLine);
    return options;
}

// Writes the end of the recording and the final state beside it; the exit status they give.
int FinishRecording(RecordingFile& file, RecordingHost& recorder, const Game& game, const Machine& machine,
                    bool extras) {
    const int ended = recorder.Finish();
    const int status = std::max(ended, Report(file.Close()));
    // A recording that stopped short replays to another state than the game's last.
    if (status != 0 || !file.StatePath()) return status;
    const std::string state = StateText(ProgramState(game, machine.inputState, extras));
    return Report(WriteWholeFile(*file.StatePath(), state, "final state", Replacing::NoFile));
}

// How the game at home ended: the exit status, and the room the ONLINE page asked for, with the
// menu's settings as it was left.
struct RunEnd {
    int status = 0;
    std::optional<RoomRequest> room;
    KeptSettings settings;
};

// The game on the host, from its first frame to its end.
RunEnd Run(const Options& options, std::optional<Script> script, const KeptSettings& startingSettings,
           RecordingFile* recordingFile, ProgramHost& programHost) {
    Machine machine(options.pace);
    Game game(machine, programHost.DataDir(), options.seed);
    const std::unique_ptr<Variant> variant = SetVariant(game, options, startingSettings);
    // A room's log replayed plays the room's game, whose ONLINE page is its copies' page.
    game.extras.online.roomGame = script && FirstRoomLine(*script);
    // In extras mode without a script the settings are kept between runs: read before the game
    // starts, written when the menu is left. A script's run depends on the script alone.
    std::optional<SettingsKeeper> keeper;
    if (options.extras && !script) {
        if (std::unique_ptr<SettingsStore> store = programHost.KeptSettingsStore()) {
            keeper.emplace(std::move(store));
            game.extras.kept = keeper->Kept();
            game.extras.online.server = keeper->Server();
            game.menuLeft = [&] { keeper->Keep(KeptSettingsOf(game), game.extras.online.server); };
        }
    }

    std::unique_ptr<Host> host = programHost.OpenHost(options, std::move(script), machine, game);
    RecordingHost* recorder = nullptr;
    if (recordingFile) {
        auto recording = std::make_unique<RecordingHost>(std::move(host), machine.inputState, machine.screen,
                                                         *recordingFile);
        recorder = recording.get();
        host = std::move(recording);
    }
    machine.Attach(std::move(host));
    const double seed = GameSeed(game);
    if (recorder) {
        std::string header = RecordingHeader(Version(), seed, options.pace, recordingFile->Opened().path,
                                             ExtrasReplayOptions(options));
        // The replay starts from the same settings, wherever the game took them from.
        if (game.extras.kept != KeptSettings{}) {
            header += "\n" + SettingsLine(KeptSettingsJson(game.extras.kept).dump());
        }
        recorder->Begin(header);
    }

    int status = 0;
    try {
        RunProgram(game, *variant);
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    if (recorder)
        status = std::max(status, FinishRecording(*recordingFile, *recorder, game, machine, options.extras));
    return {std::max(status, programHost.Finish()), game.extras.online.request, KeptSettingsOf(game)};
}

// The command line's name for what the page asked.
RoomRole RoleOf(RoomRequestKind kind) {
    switch (kind) {
    case RoomRequestKind::Create: return RoomRole::Create;
    case RoomRequestKind::Join: return RoomRole::Join;
    case RoomRequestKind::Watch: return RoomRole::Watch;
    }
    return RoomRole::Create;
}

// The room the ONLINE page asked for, as --create, --join or --watch asks for it: the same host
// and window, without what the room gives its game (the seed, the players, the pace) and without
// the files of the game at home (its script, its recording, its sound track).
Options RoomOptions(const Options& options, const RoomRequest& request) {
    Options room = options;
    room.script.reset();
    room.record.reset();
    room.soundOut.reset();
    room.seed.reset();
    room.playerTypes.clear();
    room.pace = Options{}.pace;
    const bool create = request.kind == RoomRequestKind::Create;
    room.room =
        RoomOption{RoleOf(request.kind), create ? request.server : request.code + "@" + request.server};
    return room;
}

// The hand of a seat asked for from a headless script: no more moves, so that the seat leaves its
// room's game in a while; a new room starts from the menu's settings. The window is its own hand.
std::optional<Script> RoomHand(const Options& options, const RunEnd& end) {
    if (!options.headless || end.room->kind == RoomRequestKind::Watch) return std::nullopt;
    Script hand;
    if (end.room->kind == RoomRequestKind::Create) hand.settings = KeptSettingsJson(end.settings).dump();
    return hand;
}

// The script and the recording made ready, then the game; the exit status. A network room's game
// is the host's to play, the script, when given, the player's hand.
int LoadAndRun(const Options& options, ProgramHost& host) {
    if (options.room) {
        std::optional<Script> hand;
        if (options.script) hand = LoadScript(*options.script);
        return host.PlayRoom(options, std::move(hand));
    }
    std::optional<Script> script;
    KeptSettings startingSettings;
    if (options.script) {
        script = LoadScript(*options.script);
        CheckRecordedGame(*script, options);
        startingSettings = ScriptSettings(*script, options);
        CheckRoomLines(*script, options);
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
    if (const int status = host.OpenOutputs(options, outputs); status != 0) return status;
    if (script) CheckScriptWrites(*script, outputs);
    const Options played = ReplayOptions(options, script);
    const RunEnd end =
        Run(played, std::move(script), startingSettings, recording ? &*recording : nullptr, host);
    // CREATE, JOIN or WATCH on the ONLINE page: the room's game follows the game at home.
    if (!end.room) return end.status;
    return std::max(end.status, host.PlayRoom(RoomOptions(options, *end.room), RoomHand(options, end)));
}

}  // namespace

KeptSettings ScriptSettings(const Script& script, const Options& options) {
    if (script.settings.empty()) return {};
    const std::string where =
        ShownName(script.fileName) + ":" + std::to_string(script.settingsLine) + ": settings: ";
    if (!options.extras) throw ScriptError(where + "only extras mode keeps settings: play it with --extras");
    const KeptSettingsRead read = ReadKeptSettings(script.settings);
    if (!read.problems.empty()) throw ScriptError(where + read.problems.front());
    return read.settings;
}

nlohmann::json ProgramState(const Game& game, const InputState& input, bool extras) {
    nlohmann::json state = StateWithInput(game, input);
    if (extras) state["extras"] = ExtrasDump(game.extras);
    return state;
}

int PlayProgram(int argc, const char* const* argv, ProgramHost& host) {
    Options options;
    try {
        options = ParseCommandLine(argc, argv);
        if (!options.help && !options.version) host.Prepare(options);
    } catch (const CLI::ParseError& error) {
        // The message may repeat any word of the command line.
        std::cerr << "quadrake: " << Printable(error.what()) << '\n' << UsageText();
        return kUsageStatus;
    } catch (const UsageError& error) {
        std::cerr << "quadrake: " << error.what() << '\n' << UsageText();
        return kUsageStatus;
    }
    if (options.help) {
        std::cout << HelpText();
        return 0;
    }
    if (options.version) {
        std::cout << VersionText();
        return 0;
    }
    try {
        return LoadAndRun(options, host);
    } catch (const ScriptError& error) {
        std::cerr << error.what() << '\n';
        return kUsageStatus;
    } catch (const OutputRefused& refused) {
        std::cerr << "quadrake: " << refused.what() << '\n';
        return kUsageStatus;
    } catch (const ProgramRefused& refused) {
        std::cerr << "quadrake: " << refused.what() << '\n';
        return refused.status;
    } catch (const std::exception& error) {
        std::cerr << "quadrake: " << Printable(error.what()) << '\n';
        return 1;
    }
}

}  // namespace quadrake
