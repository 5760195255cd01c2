#pragma once
// Plays a script's actions into the input state at their times, and writes its screenshots and
// state dumps. Shared by the headless host (virtual time) and the window (real time, a demo).

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "replay/script.h"
#include "machine/input.h"
#include "machine/screen.h"

namespace quadrake {

// Produces the state dump; the program supplies it, since the script player knows nothing of the game.
using StateWriter = std::function<nlohmann::json()>;

class ScriptPlayer {
public:
    ScriptPlayer(Script script, const Screen& screen, InputState& input, StateWriter state);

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
    StateWriter state_;
};

}  // namespace quadrake
