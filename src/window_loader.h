#pragma once
// Opens the game's window through the window module, loaded only then: the program itself links
// no window library.

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "replay/script_player.h"
#include "machine/host.h"
#include "machine/input.h"
#include "machine/screen.h"
#include "window/window_host.h"

namespace quadrake {

// The window module is missing or cannot be loaded; the message says why.
class WindowModuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The module is looked for in moduleDirs, in their order. Throws NoDisplayError when there is no
// display, WindowModuleError when no module loads.
std::unique_ptr<Host> OpenWindow(const std::vector<std::filesystem::path>& moduleDirs, Screen& screen,
                                 InputState& input, const WindowOptions& options,
                                 std::optional<ScriptPlayer> demo);

}  // namespace quadrake
