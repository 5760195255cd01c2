#include "web/browser_program.h"

#include <iostream>
#include <utility>

#include "app/usage.h"
#include "net/room_play.h"
#include "settings/settings_keeper.h"
#include "web/browser_room_link.h"
#include "web/local_storage.h"
#include "web/web_host.h"

namespace quadrake {

// What only the desktop has: the headless mode, demos, the window's shape and the sound track.
void BrowserProgram::Prepare(const Options& options) {
    if (options.headless || options.script) throw UsageError("--headless and --script: not in the browser");
    if (options.fullscreen || options.integerScale || options.squarePixels) {
        throw UsageError(
            "--fullscreen, --integer-scale and --square-pixels: not in the browser (the page "
            "has its own full screen)");
    }
}

std::unique_ptr<SettingsStore> BrowserProgram::KeptSettingsStore() const {
    return std::make_unique<LocalStorageSettings>();
}

std::unique_ptr<Host> BrowserProgram::OpenHost(const Options& options, std::optional<Script> /*script*/,
                                               Machine& machine, Game& /*game*/) {
    return std::make_unique<WebHost>(machine.screen, machine.inputState, options.SoundVolume());
}

// The page is the player's hand; a new room starts from the kept settings.
int BrowserProgram::PlayRoom(const Options& options, std::optional<Script> hand) {
    LocalStorageTokens tokens;
    RoomPlayer player;
    player.connect = [](const ServerAddress& server, const ClientMessage& request) {
        return ConnectPageToRoom(server, Version(), request);
    };
    player.tokens = &tokens;
    player.settings = SettingsKeeper(KeptSettingsStore()).Kept();
    player.window = [this, &options](Machine& machine, Game& game, const CopyOf& /*copy*/) {
        return OpenHost(options, std::nullopt, machine, game);
    };
    return quadrake::PlayRoom(options, std::move(hand), player, std::cout);
}

}  // namespace quadrake
