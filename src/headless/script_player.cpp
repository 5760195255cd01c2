/*
 * Plays a script along the caller's clock: each call of RunUntil carries out the actions that have
 * fallen due, feeding mouse, buttons and keys into the shared InputState or writing a screenshot
 * or state dump. The index next_ moves only forward through the list, so no action runs twice. A
 * quit action or a failed write leaves RunUntil by throwing ProgramEnd, with 0 or 1.
 */
#include "headless/script_player.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <utility>

#include "output/png_writer.h"
#include "machine/services.h"

namespace quadrake {

namespace {

// A dump or screenshot that cannot be written ends the run: its files would be missing.
[[noreturn]] void FailWrite(const std::string& path, std::string_view what, const std::string& reason) {
    std::cerr << path << ": cannot write the " << what << ": " << reason << '\n';
    throw ProgramEnd{1};
}

// The reason of a failed write, or "" when the text is in the file.
std::string WriteTextFile(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return std::strerror(errno);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Kept before fclose, which may set errno itself and hide why the write failed.
    const int writeError = errno;
    // Buffered text may reach the file only here, so a full disk can show up first at the close.
    const bool closed = std::fclose(file) == 0;
    if (!written) return std::strerror(writeError);
    if (!closed) return std::strerror(errno);
    return "";
}

}  // namespace

ScriptPlayer::ScriptPlayer(Script script, const Screen& screen, InputState& input, StateWriter state)
    : script_(std::move(script)), screen_(screen), input_(input), state_(std::move(state)) {}

void ScriptPlayer::RunUntil(double nowMs) {
    // The actions must be in time order, since the first one later than nowMs stops the loop: with
    // actions at 0, 50 and 80, a first call at 50 runs two.
    while (next_ < script_.actions.size() && script_.actions[next_].timeMs <= nowMs) {
        // Stepped past before it runs, so an action that throws counts as done.
        const ScriptAction& action = script_.actions[next_++];
        switch (action.kind) {
        case ScriptAction::Kind::Mouse:
            input_.MoveMouse(action.y, action.x, screen_.Mode());
            break;
        case ScriptAction::Kind::Press:
            input_.PressButton(action.button);
            break;
        case ScriptAction::Kind::Release:
            input_.ReleaseButton(action.button);
            break;
        case ScriptAction::Kind::Key:
            input_.keys.push_back(action.text);
            break;
        case ScriptAction::Kind::Screenshot:
            if (std::string reason = WriteScreenPng(screen_, action.text); !reason.empty()) {
                FailWrite(action.text, "screenshot", reason);
            }
            break;
        case ScriptAction::Kind::State: {
            // Two-space indentation keeps the dumps readable and easy to compare line by line.
            const std::string text =
                state_().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
            if (std::string reason = WriteTextFile(action.text, text); !reason.empty()) {
                FailWrite(action.text, "state dump", reason);
            }
            break;
        }
        case ScriptAction::Kind::Quit:
            throw ProgramEnd{0};
        }
    }
}

// True from the start for an empty script.
bool ScriptPlayer::Finished() const { return next_ == script_.actions.size(); }

std::optional<double> ScriptPlayer::NextTimeMs() const {
    if (Finished()) return std::nullopt;
    return script_.actions[next_].timeMs;
}

}  // namespace quadrake
