#pragma once
// The browser's host: shows the in-memory screen on the page's canvas, crisp, through the
// window's picture scaler at the canvas's own device pixels; turns the page's pointer, touch and
// key events into key and mouse state; plays the game's sounds through Web Audio; and lets the
// browser run while nothing happens. The game's loops stay blocking: a poll or a pause that
// waits hands the browser its turn through emscripten's ASYNCIFY and resumes where it was. The
// title names the game and what it waits for.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layout/picture_scaler.h"
#include "layout/window_layout.h"
#include "machine/host.h"
#include "machine/input.h"
#include "machine/screen.h"
#include "sound/mixer.h"

namespace quadrake {

class WebHost : public Host {
public:
    // Starts listening to the page's canvas (the one the page handed to the program). A game
    // with sound gives its master volume (0 to 1): its sound starts at the player's first touch,
    // click or key, as browsers allow, and M mutes it.
    WebHost(Screen& screen, InputState& input, std::optional<float> soundVolume);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    void Poll() override;
    void Delay(double seconds) override;
    double ClockSeconds() override;
    void SetStatus(const std::string& status) override;
    void TakesText(bool takes) override { takesText_ = takes; }
    void PlaySound(const SoundCue& cue) override;

    // The screen as it is, at its own size, in the canvas's pixel layout (for the page's
    // screenshots); valid until the next call.
    const std::uint32_t* ScreenPixels();

private:
    // Takes in the events the page queued since the last call; true when there were any.
    bool PumpEvents();
    void PointerAt(int x, int y);
    void Key(int character, int scanCode, int shiftFlag);
    void StartSound();
    // Draws what changed into the canvas's pixels and hands them to the browser for its next
    // animation frame; unless always, not while the browser has yet to show the last ones.
    void PresentIfChanged(bool always);
    void ApplyCursor();

    Screen& screen_;
    InputState& input_;

    PixelRect picture_;                    // the canvas in the page's room for it, in device pixels
    std::optional<PictureScaler> scaler_;  // the screen onto the canvas, for layout_
    struct Layout {
        PixelSize screen;
        PixelRect picture;
        int mode = 0;
        bool operator==(const Layout&) const = default;
    };
    std::optional<Layout> layout_;
    std::vector<std::uint32_t> pixels_;  // the canvas's pixels as it takes them
    std::vector<std::uint32_t> screenPixels_;
    std::uint64_t shownRevision_ = 0;

    std::optional<float> soundVolume_;  // in a game with sound
    bool muted_ = false;
    bool takesText_ = false;      // the game takes typed text: M is its letter
    std::optional<Mixer> mixer_;  // from the first gesture on
    std::vector<float> soundBuffer_;

    std::string status_;                // what the game waits for, in the title
    bool cursorShown_ = false;          // what the canvas's cursor shows
    bool inputUnseen_ = false;          // events came during the last wait, not yet counted by a poll
    bool lastPollEmpty_ = false;        // the last poll found no input
    std::uint64_t polledRevision_ = 0;  // the screen as the last poll found it
    double deadlineMs_ = 0;             // the running deadline of the game's pauses
    bool pausedSincePoll_ = false;      // the game paused since its last poll
};

// Tells the page that the program has ended, with its exit status: it says so to the player.
void ShowProgramEnd(int status);

}  // namespace quadrake
