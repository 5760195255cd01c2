#pragma once
// Demo recording: a host around the real one (the window, or the headless script player) that
// passes everything through and writes what the player's hand did as a script of the headless
// mode. Every action is timed on the game's own clock, the one the headless mode keeps (1 ms per
// keyboard or mouse-button poll, plus the length of every pause), and is written for the poll at
// which the game first saw it (what the buttons did during pauses, at the start of the first of
// them, so that the replay's pauses forget the same clicks); so the recording, replayed headless
// with the same seed and pace, gives the game exactly the same input at exactly the same polls,
// and the same game.

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_write.h"
#include "machine/host.h"
#include "machine/input.h"
#include "machine/screen.h"
#include "replay/script.h"

namespace quadrake {

// The recording's first line: a comment naming the program, the seed (with as many digits as
// give back the same double) and the command that replays it, the file name quoted for the shell
// so that the line stays one line whatever the name holds. A game of extras mode gives its
// options ("--extras", and the --players it started with): the line then says so, and the
// replay takes them too.
std::string RecordingHeader(std::string_view version, double seed, double pace, std::string_view fileName,
                            std::string_view extrasOptions = {});

// Which game a script was recorded in, by its first line: a recording replays only in the game it
// was made in, extras mode or the classic game. Any other script is no recording.
enum class RecordedIn { NoRecording, ClassicGame, ExtrasMode };
RecordedIn RecordedGame(const Script& script);

// The seed of the game a recording's first line says it recorded; none for a line that is no
// recording's.
std::optional<double> RecordedSeed(std::string_view firstLine);

// The line that gives a script the settings its game starts from, as JSON on one line.
std::string SettingsLine(std::string_view settingsJson);

// How a key is written in a script: its one character, or its name ("esc", "f1", "up", ...).
// "#" starts a comment and cannot be written; it is written as "~", another key that the game
// passes over as it passes over "#".
std::string ScriptKeyName(std::string_view keyText);

// The buttons at some moment: the bits held, and those pressed since the game last looked.
struct ButtonBits {
    int down = 0;
    int latched = 0;
};

// What the buttons did from one moment to another, as the presses and releases that give the
// game the same bits.
std::vector<std::string> ButtonLines(ButtonBits from, ButtonBits to);

// The line of a key typed.
std::string KeyLine(const std::string& keyText);

// The lines of the wheel turned by notches (towards the player positive): one a notch.
std::vector<std::string> WheelLines(int notches);

// Where a recording's lines go, as they are made.
class RecordingOutput {
public:
    virtual ~RecordingOutput() = default;
    // Adds a batch of whole lines at once. When they cannot all be written, the recording is
    // left as it was before the batch (never cut within a line) and the result says why.
    virtual FileWrite Append(std::string_view lines) = 0;
};

class RecordingHost : public Host {
public:
    // Writes the actions to script, one a line, as the game sees them. input is the state that
    // inner writes and the game reads, on screen. The first batch that cannot be written stops the
    // recording: that is told at once on standard error and after the status in the window's
    // title, and the game goes on; what was written replays up to there.
    RecordingHost(std::unique_ptr<Host> inner, InputState& input, const Screen& screen,
                  RecordingOutput& script);

    // Writes the recording's first lines (RecordingHeader, and the SettingsLine of a game that
    // started from kept settings), before the game starts.
    void Begin(const std::string& header);

    void Poll() override;
    void Delay(double seconds) override;
    double ClockSeconds() override { return inner_->ClockSeconds(); }
    void MouseMoved() override;
    void SetStatus(const std::string& status) override;
    void TakesText(bool takes) override { inner_->TakesText(takes); }
    void PlaySound(const SoundCue& cue) override { inner_->PlaySound(cue); }

    // Writes the end: the time at which the replay ends as the recorded run ended. Called once,
    // after the game has ended, before its final state is taken: the input is left as the replay
    // leaves it (the hand's input since the game last looked, which it never saw, is dropped).
    // The exit status the recording gives the program: 1 when it stopped short, 0 when it is whole.
    int Finish();

private:
    // The keys waiting and the buttons, at some moment.
    struct Before {
        std::size_t keys = 0;
        int down = 0;
        int latched = 0;
        int wheel = 0;
    };
    enum class End { ByTheGame, AtAPoll, InAPause };

    // Notes the buttons and keys as the game left them, at the first call since the last poll,
    // and as the last pause left them, at the first call after it; then the buttons held back at
    // the last poll come in.
    void Note();
    static std::vector<std::string> ButtonLines(const Before& from, const Before& to);
    // The keys that came in since the queue held the given number, as script lines.
    std::vector<std::string> KeyLines(std::size_t from) const;
    // The wheel's notches turned since it counted the given number, as script lines.
    void Write(double timeMs, const std::vector<std::string>& lines);
    // The wait from the last line written to timeMs, when there is one.
    std::string WaitUntil(double timeMs);
    void Emit(const std::string& text);

    std::unique_ptr<Host> inner_;
    InputState& input_;
    const Screen& screen_;
    RecordingOutput& script_;
    std::string status_;             // what the game last said it waits for
    std::optional<FileWrite> stop_;  // the write that stopped the recording

    double clockMs_ = 0;            // the game's clock, as the headless mode counts it
    double writtenMs_ = 0;          // the time of the last line written
    MousePosition known_;           // the mouse as the replay has it
    std::optional<Before> before_;  // as the game left them after the last poll
    // Since the last poll: the buttons as the last pause left them, and the start of the first
    // pause, in whole milliseconds.
    std::optional<Before> afterPause_;
    bool pauseEnded_ = false;  // afterPause_ is to be noted at the next call
    std::optional<double> firstPauseStartMs_;
    double lastPauseEndMs_ = -std::numeric_limits<double>::infinity();  // since the last poll
    bool gameMovedMouse_ = false;                                       // since the last poll
    double pauseEndBeforeMoveMs_ = -std::numeric_limits<double>::infinity();
    std::optional<MousePosition> heldMouse_;
    std::optional<Before> heldButtons_;  // held down and newly latched, for the next call
    End end_ = End::ByTheGame;
    double endAtMs_ = 0;
    double endPauseMs_ = 0;
};

}  // namespace quadrake
