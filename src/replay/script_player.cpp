#include "headless/script_player.h"

#include <utility>

#include "machine/services.h"
#include "files/file_write.h"
#include "output/png_writer.h"
#include "json/state_dump.h"

namespace quadrake {

namespace {

// A dump or screenshot that cannot be written ends the run: its files would be missing.
void EndIfFailed(const FileWrite& write) {
    if (const int status = Report(write); status != 0) throw ProgramEnd{status};
}

}  // namespace

ScriptPlayer::ScriptPlayer(Script script, const Screen& screen, InputState& input, StateWriter state)
    : script_(std::move(script)), screen_(screen), input_(input), state_(std::move(state)) {}

void ScriptPlayer::RunUntil(double nowMs) {
    while (next_ < script_.actions.size() && script_.actions[next_].timeMs <= nowMs) {
        const ScriptAction& action = script_.actions[next_++];
        switch (action.kind) {
        case ScriptAction::Kind::Mouse: input_.MoveMouse(action.y, action.x, screen_.Mode()); break;
        case ScriptAction::Kind::Press: input_.PressButton(action.button); break;
        case ScriptAction::Kind::Release: input_.ReleaseButton(action.button); break;
        case ScriptAction::Kind::Key: input_.keys.push_back(action.text); break;
        case ScriptAction::Kind::Screenshot: EndIfFailed(WriteScreenPng(screen_, action.text)); break;
        case ScriptAction::Kind::State:
            EndIfFailed(WriteWholeFile(action.text, StateText(state_()), "state dump"));
            break;
        case ScriptAction::Kind::Quit: throw ProgramEnd{0};
        }
    }
}

bool ScriptPlayer::Finished() const { return next_ == script_.actions.size(); }

std::optional<double> ScriptPlayer::NextTimeMs() const {
    if (Finished()) return std::nullopt;
    return script_.actions[next_].timeMs;
}

}  // namespace quadrake
