#pragma once
// Plays a script's actions into the input state at their times, and has its screenshots and state
// dumps written. Shared by the headless host (virtual time) and the window (real time, a demo).

#include <functional>
#include <optional>
#include <string>

#include "files/file_write.h"
#include "machine/input.h"
#include "machine/screen.h"
#include "replay/script.h"

namespace quadrake {

// What writes the files of a script's "screenshot FILE" and "state FILE" lines, each given the
// file's name; the host supplies them (headless/script_files.h), since the script player knows
// nothing of pictures or of the game.
struct ScriptFiles {
    std::function<FileWrite(const std::string& path)> screenshot;
    std::function<FileWrite(const std::string& path)> state;
    // What a recorded room's "seat P KIND" line changes: who plays the seat from here (extras
    // mode's seats); a game without seats lets the line pass.
    std::function<void(int seat, const std::string& kind)> seat;
};

// A game played from a script, headless or as a copy of a network room, reads its clock as noon
// plus the time the script has run, the same in every run whatever the time of day.
inline constexpr double kNoonSeconds = 43200;

class ScriptPlayer {
public:
    ScriptPlayer(Script script, const Screen& screen, InputState& input, ScriptFiles files);

    // Makes every action whose time is at most nowMs take effect, in order. A screenshot or
    // state file that cannot be written prints the reason and throws ProgramEnd{1}; "quit"
    // throws ProgramEnd{0}.
    void RunUntil(double nowMs);
    // True once every action has taken effect.
    bool Finished() const;
    // The time of the next action to take effect; none once the script is finished.
    std::optional<double> NextTimeMs() const;
    // The time of the script's end: its last action or the end of its last wait.
    double EndMs() const { return script_.endMs; }

private:
    Script script_;
    std::size_t next_ = 0;
    const Screen& screen_;
    InputState& input_;
    ScriptFiles files_;
};

}  // namespace quadrake
