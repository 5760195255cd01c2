#pragma once
// The clock, the random numbers, the data file, the program's end and the game's timed pauses.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "machine/random.h"
#include "machine/sound_cue.h"

namespace quadrake {

class Host;
struct InputState;

// Thrown by EndProgram (and by a host whose window is closed); only main catches it, so that
// files are closed and the window is torn down on the way out.
struct ProgramEnd {
    int status = 0;
};

// An error of the data-file services: "File not found" or "Input past end of file".
class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One pace period, the unit of the game's pauses, at pace factor 1.
inline constexpr double kPacePeriodSeconds = 0.5;

class Services {
public:
    // pace scales every pause; 0 means no pauses at all. Each pause ends for the input too
    // (InputState::EndPause).
    Services(Host& host, InputState& input, double pace);

    float ClockSeconds();
    void SeedRandom(double seed) { random_.SeedRandom(seed); }
    float RandomUnit() { return random_.RandomUnit(); }
    std::uint32_t RandomState() const { return random_.State(); }

    // At most one file is open; opening a file closes the one before. Only a regular file opens:
    // anything else (a folder, a FIFO, a device) is "File not found", found out without waiting.
    void OpenInputFile(const std::string& path);
    // The next byte 0..255; byte 26 and the end of the file are "Input past end of file".
    int ReadInputByte();
    void CloseInputFile();

    [[noreturn]] void EndProgram();

    // Tells the host what the game is waiting for (the window's title shows it).
    void SetStatus(const std::string& status);
    // Tells the host whether the game takes typed text now (Host::TakesText).
    void TakesText(bool takes);
    // Asks the host for a sound now (state/sound_cues.h decides whether the game makes any).
    void PlaySound(const SoundCue& cue);

    // Waits one pace period divided by divisor: 50 for a missile step, 40 for a spark of a
    // miss, 250 for a spark of a hit. A click made during the pause does not count at the next
    // poll: a click during a missile's flight is no shot in the next turn.
    void Pause(int divisor);
    // What the game does at the end of each pause, given the pause's length in seconds; nothing
    // until it says, and nothing again once it says so with an empty hook.
    void OnPauseEnded(std::function<void(double)> hook) { pauseEnded_ = std::move(hook); }

    // As they were made, for a game made again on the machine: the generator in its first state
    // (a seed keeps the low bits of the state before it), no file open, no hook.
    void Reset();

private:
    Host& host_;
    InputState& input_;
    double pace_;
    Random random_;
    std::function<void(double)> pauseEnded_;
    std::optional<std::string> data_;  // the open file's bytes
    std::size_t next_ = 0;             // the next byte ReadInputByte gives
};

}  // namespace quadrake
