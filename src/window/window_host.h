#pragma once
// The SDL2 window: shows the in-memory screen enlarged, crisp and letterboxed, turns SDL events
// into key and mouse state, and sleeps while nothing happens. Its own keys never reach the game:
// Alt+Enter and F11 switch between the window and the whole screen, F12 saves the screen as a
// PNG in the current directory, and in a game with sound M mutes and unmutes it. The title names
// the game and what it is waiting for.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "replay/script_player.h"
#include "machine/host.h"
#include "machine/input.h"
#include "machine/screen.h"
#include "layout/window_layout.h"

namespace quadrake {

struct WindowOptions {
    bool fullscreen = false;
    Scaling scaling;
    // The master volume of the game's sound, 0 to 1; none when the game makes no sound.
    std::optional<float> soundVolume;
};

// There is no display to open a window on.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// There is a display, but the window could not be opened on it or drawn in; says what failed.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WindowHost : public Host {
public:
    // demo, when given, plays a script into the window in real time.
    // The window takes the screen's drawn box at each frame (Screen::TakeDrawnBox).
    WindowHost(Screen& screen, InputState& input, const WindowOptions& options,
               std::optional<ScriptPlayer> demo);
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    void Poll() override;
    void Delay(double seconds) override;
    double ClockSeconds() override;
    void MouseMoved() override;
    void SetStatus(const std::string& status) override;
    void TakesText(bool takes) override;
    void PlaySound(const SoundCue& cue) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quadrake
