/*
 * Plays a checked script as a player's input, on a clock that moves only while leads_ says so.
 * Polls and pauses push that clock on and run the script up to it, and once it is far enough past
 * the script's end the next call throws ProgramEnd.
 */
#include "net/script_hand.h"

#include <string>
#include <utility>

#include "files/shown_text.h"
#include "machine/services.h"
#include "replay/script.h"

namespace quadrake {

namespace {

// Lets the constructor check the script inside its initializer list, so a refused one throws
// before player_ is built.
Script HandScript(Script script) {
    CheckHand(script);
    return script;
}

}  // namespace

void CheckHand(const Script& script) {
    if (!script.settings.empty()) {
        throw ScriptError(ShownName(script.fileName) + ":" + std::to_string(script.settingsLine) +
                          ": settings: a player's hand takes none");
    }
    for (const ScriptAction& action : script.actions) {
        switch (action.kind) {
        case ScriptAction::Kind::Mouse:
        case ScriptAction::Kind::Press:
        case ScriptAction::Kind::Release:
        case ScriptAction::Kind::Key:
        case ScriptAction::Kind::Wheel: break;
        default:
            throw ScriptError(
                ShownName(script.fileName) + ":" + std::to_string(action.line) +
                ": only the hand's moves (mouse, press, release, click, key, wheel, wait) play in a room");
        }
    }
}

ScriptHand::ScriptHand(Script script, const Screen& screen, InputState& input, std::function<bool()> leads)
    : player_(HandScript(std::move(script)), screen, input, ScriptFiles{}), leads_(std::move(leads)) {}

void ScriptHand::Poll() {
    if (!leads_()) return;
    LeaveWhenDone();
    // Runs before the clock moves, so the first poll plays what is due at 0 ms; each poll then
    // counts as 1 ms.
    player_.RunUntil(clockMs_);
    clockMs_ += 1;
}

void ScriptHand::Delay(double seconds) {
    // Written as !(seconds > 0) so that NaN is turned away along with zero and negative pauses.
    if (!leads_() || !(seconds > 0)) return;
    LeaveWhenDone();
    clockMs_ += seconds * 1000;
    player_.RunUntil(clockMs_);
}

void ScriptHand::LeaveWhenDone() const {
    // For a script ending at 500 ms, the clock must be past 10500 ms.
    if (player_.Finished() && clockMs_ > player_.EndMs() + kLeaveAfterMs) throw ProgramEnd{0};
}

double ScriptHand::ClockSeconds() { return kNoonSeconds + clockMs_ / 1000; }

}  // namespace quadrake
