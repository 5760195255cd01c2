#pragma once
// The window as a module of its own (quadrake_window.so), which the program loads only when it
// opens a window, so that a headless game never loads SDL and the libraries SDL brings.

#include <memory>
#include <optional>

#include "replay/script_player.h"
#include "machine/host.h"
#include "machine/input.h"
#include "machine/screen.h"
#include "window/window_host.h"

namespace quadrake {

// What the window is opened with, and the host it gives.
struct WindowRequest {
    Screen& screen;
    InputState& input;
    WindowOptions options;
    std::optional<ScriptPlayer> demo;
    std::unique_ptr<Host> host;
};

// The name the program looks the opening function up by.
inline constexpr const char* kOpenWindowSymbol = "quadrake_OpenWindow";
using OpenWindowFunction = void (*)(WindowRequest& request);

}  // namespace quadrake

// Opens the window (request.host); throws NoDisplayError when there is no display.
extern "C" void quadrake_OpenWindow(quadrake::WindowRequest& request);
