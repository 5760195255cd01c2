#include "net/script_hand.h"

#include <string>
#include <utility>

#include "files/shown_text.h"
#include "replay/script.h"

namespace quadrake {

namespace {

constexpr double kNoonSeconds = 43200;

Script HandScript(Script script) {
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
    return script;
}

}  // namespace

ScriptHand::ScriptHand(Script script, const Screen& screen, InputState& input, std::function<bool()> leads)
    : player_(HandScript(std::move(script)), screen, input, ScriptFiles{}), leads_(std::move(leads)) {}

void ScriptHand::Poll() {
    if (!leads_()) return;
    player_.RunUntil(clockMs_);
    clockMs_ += 1;
}

void ScriptHand::Delay(double seconds) {
    if (!leads_() || !(seconds > 0)) return;
    clockMs_ += seconds * 1000;
    player_.RunUntil(clockMs_);
}

double ScriptHand::ClockSeconds() { return kNoonSeconds + clockMs_ / 1000; }

}  // namespace quadrake
