#include "net/stream_line.h"

#include "replay/script.h"

namespace quadrake {

namespace {

// No copy's clock runs on by more than this between two of its lines: a longer wait from the
// network is no game's.
constexpr double kLongestWaitMs = 60000;

}  // namespace

std::string StreamLineFault(const std::string& line, bool serverLines) {
    if (line.find('\n') != std::string::npos) return "a line of the stream holds a line end";
    Script read;
    try {
        read = ParseScript(line, "stream");
    } catch (const ScriptError& error) {
        return error.what();
    }
    if (!read.settings.empty()) return "settings are never taken from the stream";
    if (read.endMs > kLongestWaitMs) return "a wait longer than a minute";
    for (const ScriptAction& action : read.actions) {
        switch (action.kind) {
        case ScriptAction::Kind::Screenshot:
        case ScriptAction::Kind::State:
        case ScriptAction::Kind::Quit: return "a line that writes a file or ends the game is never taken";
        case ScriptAction::Kind::Lead:
        case ScriptAction::Kind::Seat:
            if (!serverLines) return "only the server marks the lead and changes the seats' players";
            break;
        default: break;
        }
    }
    return "";
}

}  // namespace quadrake
