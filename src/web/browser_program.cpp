#include "web/browser_program.h"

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

int BrowserProgram::PlayRoom(const Options& /*options*/, std::optional<Script> /*hand*/) {
    throw ProgramRefused("--create, --join and --watch: the browser plays no network room yet", kUsageStatus);
}

}  // namespace quadrake
