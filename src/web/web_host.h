#pragma once
// The browser's host: shows the in-memory screen on the page's canvas, turns the page's pointer
// and key events into key and mouse state, and lets the browser run while nothing happens. The
// game's loops stay blocking: a poll or a pause that waits hands the browser its turn through
// emscripten's ASYNCIFY and resumes where it was. The title names the game and what it waits for.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/host.h"
#include "machine/input.h"
#include "machine/screen.h"

namespace quadrake {

class WebHost : public Host {
public:
    // Starts listening to the page's canvas (the one the page handed to the program).
    WebHost(const Screen& screen, InputState& input);

    void Poll() override;
    void Delay(double seconds) override;
    double ClockSeconds() override;
    void SetStatus(const std::string& status) override;

private:
    // Takes in the events the page queued since the last call; true when there were any.
    bool PumpEvents();
    void PointerAt(int x, int y, int canvasWidth, int canvasHeight);
    void PresentIfChanged();
    void ApplyCursor();

    const Screen& screen_;
    InputState& input_;

    std::vector<std::uint32_t> rgba_;           // the screen as the canvas takes it
    std::array<std::uint32_t, 256> palette_{};  // the RGBA word of each colour number in paletteMode_
    int paletteMode_ = 0;
    std::uint64_t shownRevision_ = 0;
    bool shownOnce_ = false;

    bool cursorShown_ = false;      // what the canvas's cursor shows
    bool inputUnseen_ = false;      // events came during the last wait, not yet counted by a poll
    double deadlineMs_ = 0;         // the running deadline of the game's pauses
    bool pausedSincePoll_ = false;  // the game paused since its last poll
};

// Tells the page that the program has ended, with its exit status: it says so to the player.
void ShowProgramEnd(int status);

}  // namespace quadrake
