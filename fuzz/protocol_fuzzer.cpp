// The server's reader of a player's messages, fed any text: a message it takes is written again
// as text that reads back as the same message, within the longest message; a text it refuses has
// one printable line saying why. Whatever the text, every line of the stream it takes is one the
// game's script reader reads, and none names a file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "net/protocol.h"
#include "replay/script.h"

namespace quadrake::fuzzing {
namespace {

void CheckLines(const InputLines& input) {
    for (const std::string& line : input.lines) {
        Require(StreamLineFault(line, LineSender::Player).empty(),
                "a line taken is a line of a player's stream");
        const Script script = ParseScript(line, "line");
        for (const ScriptAction& action : script.actions) {
            Require(action.kind != ScriptAction::Kind::Screenshot &&
                        action.kind != ScriptAction::Kind::State && action.kind != ScriptAction::Kind::Quit,
                    "no line taken names a file or ends the game");
        }
        Require(script.settings.empty(), "no line taken gives settings");
    }
}

}  // namespace
}  // namespace quadrake::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quadrake;
    using quadrake::fuzzing::Require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const MessageRead<ClientMessage> read = ReadClientMessage(text);
    if (!read.message) {
        Require(!read.refused.empty(), "a text refused says why");
        for (const char c : read.refused) Require(c >= 32 && c < 127, "the reason is one printable line");
        return 0;
    }
    Require(read.refused.empty(), "a message taken has no reason against it");
    Require(size <= kLongestMessageBytes, "no message taken is longer than the longest");
    if (const auto* input = std::get_if<InputLines>(&*read.message)) quadrake::fuzzing::CheckLines(*input);
    if (const auto* join = std::get_if<Join>(&*read.message))
        Require(IsRoomCode(join->room), "a room is a code");
    const std::string written = MessageText(*read.message);
    const MessageRead<ClientMessage> again = ReadClientMessage(written);
    Require(again.message.has_value(), "a message written reads back");
    Require(MessageText(*again.message) == written, "a message reads back as itself");
    return 0;
}
