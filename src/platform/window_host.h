#pragma once
// The SDL2 window: shows the in-memory screen scaled, crisp and letterboxed, turns SDL events
// into key and mouse state, and sleeps while nothing happens.

#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/host.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/script_player.h"

namespace quadrake {

struct WindowOptions {
    bool fullscreen = false;
};

// There is no display to open a window on.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WindowHost : public Host {
public:
    // demo, when given, plays a script into the window in real time.
    WindowHost(const Screen& screen, InputState& input, const WindowOptions& options,
               std::optional<ScriptPlayer> demo);
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    void Poll() override;
    void Delay(double seconds) override;
    double ClockSeconds() override;
    void MouseMoved() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quadrake
