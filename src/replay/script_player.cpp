/*
 * Plays a script's actions once, in order, with next_ as the place reached. RunUntil applies what
 * is due: it changes the shared input state, calls the host's functions, or throws ProgramEnd to
 * leave the run. The other methods only look at that place.
 */
#include "replay/script_player.h"

#include <utility>

#include "machine/services.h"

namespace quadrake {

namespace {

// A dump or screenshot that cannot be written ends the run: its files would be missing.
void EndIfFailed(const FileWrite& write) {
    if (const int status = Report(write); status != 0) throw ProgramEnd{status};
}

}  // namespace

ScriptPlayer::ScriptPlayer(Script script, const Screen& screen, InputState& input, ScriptFiles files)
    : script_(std::move(script)), screen_(screen), input_(input), files_(std::move(files)) {}

void ScriptPlayer::RunUntil(double nowMs) {
    while (next_ < script_.actions.size() && script_.actions[next_].timeMs <= nowMs) {
        // next_ moves on before the action takes effect, so one that throws is not played again by
        // a later call. The actions are in time order, so the first one not yet due ends the loop.
        const ScriptAction& action = script_.actions[next_++];
        switch (action.kind) {
        case ScriptAction::Kind::Mouse: input_.MoveMouse(action.y, action.x, screen_.Mode()); break;
        case ScriptAction::Kind::Press: input_.PressButton(action.button); break;
        case ScriptAction::Kind::Release: input_.ReleaseButton(action.button); break;
        case ScriptAction::Kind::Key: input_.keys.push_back(action.text); break;
        case ScriptAction::Kind::Wheel: input_.wheel += action.x; break;
        case ScriptAction::Kind::Screenshot: EndIfFailed(files_.screenshot(action.text)); break;
        case ScriptAction::Kind::State: EndIfFailed(files_.state(action.text)); break;
        case ScriptAction::Kind::Quit: throw ProgramEnd{0};
        // The server's mark where the lead passed changes nothing in the game.
        case ScriptAction::Kind::Lead: break;
        case ScriptAction::Kind::Seat:
            // Calling an empty std::function throws, so a host that set none is tested for first.
            if (files_.seat) files_.seat(action.x, action.text);
            break;
        }
    }
}

bool ScriptPlayer::Finished() const { return next_ == script_.actions.size(); }

std::optional<double> ScriptPlayer::NextTimeMs() const {
    if (Finished()) return std::nullopt;
    return script_.actions[next_].timeMs;
}

}  // namespace quadrake
