#include "desktop_program.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <system_error>
#include <utility>
#include <vector>

#include "app/usage.h"
#include "extras/room_seat.h"
#include "files/file_write.h"
#include "headless/headless_host.h"
#include "headless/program_signals.h"
#include "headless/script_files.h"
#include "net/room_play.h"
#include "program_dir.h"
#include "replay/script_player.h"
#include "settings/settings_keeper.h"
#include "settings/settings_place.h"
#include "sound/effects.h"
#include "websocket/room_client.h"
#include "window_loader.h"

namespace quadrake {

namespace {

// Where the window module lies: in the program's library folder once installed (lib/quadrake
// beside bin/), beside the program in the build tree.
std::vector<std::filesystem::path> WindowModuleDirs() {
    const std::filesystem::path program = ProgramDir();
    return {(program / QUADRAKE_MODULE_FROM_PROGRAM).lexically_normal(), program};
}

// The window as the options shape it, playing the demo when one is given; without a display the
// program is refused with the line given.
std::unique_ptr<Host> Window(const Options& options, Machine& machine, std::optional<ScriptPlayer> demo,
                             const std::string& withoutDisplay) {
    const WindowOptions windowOptions{
        options.fullscreen, {options.integerScale, options.squarePixels}, options.SoundVolume()};
    try {
        return OpenWindow(WindowModuleDirs(), machine.screen, machine.inputState, windowOptions,
                          std::move(demo));
    } catch (const NoDisplayError&) {
        throw ProgramRefused(withoutDisplay, 1);
    }
}

// The host that shows the game and feeds its input: the script player headless, else the window
// (playing the script as a demo when one is given).
std::unique_ptr<Host> ScreenHost(const Options& options, std::optional<Script> script, Machine& machine,
                                 Game& game) {
    const StateWriter writeState = [&game, &machine, extras = options.extras] {
        return ProgramState(game, machine.inputState, extras);
    };
    std::optional<ScriptPlayer> player;
    if (script) {
        ScriptFiles files = PngAndJsonFiles(machine.screen, writeState);
        // A room's log replayed: its seats' players change as they did in the room.
        files.seat = [&game](int seat, const std::string& kind) { ChangeSeat(game, seat, kind); };
        player.emplace(std::move(*script), machine.screen, machine.inputState, std::move(files));
    }
    if (options.headless) return std::make_unique<HeadlessHost>(std::move(*player));
    return Window(options, machine, std::move(player),
                  "no display available; to play without a window run: quadrake --headless --script FILE");
}

}  // namespace

void DesktopProgram::Prepare(const Options& /*options*/) { TakeProgramSignals(); }

std::filesystem::path DesktopProgram::DataDir() const { return ProgramDataDir(); }

std::unique_ptr<SettingsStore> DesktopProgram::KeptSettingsStore() const {
    const auto path = KeptSettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!path) return nullptr;
    return std::make_unique<SettingsFile>(*path);
}

int DesktopProgram::OpenOutputs(const Options& options, std::vector<RunOutput>& outputs) {
    if (!options.soundOut) return 0;
    soundFile_.emplace(*options.soundOut, options.script, outputs, kSampleRate);
    if (soundFile_->Opened().Failed()) return Report(soundFile_->Opened());
    outputs.push_back({*options.soundOut, "the sound track"});
    return 0;
}

std::unique_ptr<Host> DesktopProgram::OpenHost(const Options& options, std::optional<Script> script,
                                               Machine& machine, Game& game) {
    std::unique_ptr<Host> host = ScreenHost(options, std::move(script), machine, game);
    if (!soundFile_) return host;
    auto track = std::make_unique<SoundTrackHost>(std::move(host), options.MasterVolume(), *soundFile_);
    soundTrack_ = track.get();
    return track;
}

int DesktopProgram::Finish() {
    if (!soundTrack_) return 0;
    // The track rings out into the file before it is closed.
    const int rungOut = soundTrack_->Finish();
    return std::max(rungOut, Report(soundFile_->Close()));
}

int DesktopProgram::PlayRoom(const Options& options, std::optional<Script> hand) {
    std::optional<SeatTokenFiles> tokens;
    if (const auto folder = SeatTokenFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")))
        tokens.emplace(*folder);
    RoomPlayer player;
    player.connect = [](const ServerAddress& server, const ClientMessage& request) {
        return ConnectToRoom(server.host, server.port, Version(), request, server.secure);
    };
    player.tokens = tokens ? &*tokens : nullptr;
    player.dataDir = DataDir();
    player.stopped = EndSignalled;
    if (!options.headless) {
        // A room made in the window starts from the menu's kept settings.
        if (std::unique_ptr<SettingsStore> store = KeptSettingsStore())
            player.settings = SettingsKeeper(std::move(store)).Kept();
        player.window = [&options](Machine& machine, Game& /*game*/, const CopyOf& /*copy*/) {
            return Window(options, machine, std::nullopt,
                          "no display available; to play a room without a window run: quadrake --extras "
                          "--headless with --script HAND");
        };
    }
    return quadrake::PlayRoom(options, std::move(hand), player, std::cout);
}

}  // namespace quadrake
