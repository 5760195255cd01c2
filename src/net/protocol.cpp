/*
 * Turns the text of one network message into a typed message or a one-line reason for refusing it,
 * and turns typed messages back into JSON. Reading goes through Read: Parse bounds the text and
 * demands an object with a type, a per-direction function picks the fields out through Fields, and
 * Done refuses whatever was not picked. A fault anywhere on that path leaves by Refuse, which
 * throws to the single catch in Read. Lines of play inside a message are judged one at a time by
 * StreamLineFault, which can also be called on its own. Hello's version is only read here;
 * HelloRefusal compares it separately.
 */
#include "net/protocol.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "replay/script.h"
#include "settings/settings_format.h"

namespace quadrake {

namespace {

using nlohmann::json;

// The protocol's objects nest three deep at most (a create's settings and their per-player lists);
// deeper text is no message, whatever it holds.
constexpr int kDeepestMessageNesting = 4;
// The header spells out the script limit as 16 << 20; this stops the build if kLongestScriptBytes
// moves away from it.
static_assert(kLongestLogMessageBytes == 2 * kLongestScriptBytes + kLongestMessageBytes);

// A message that is none: why, thrown from deep in the reader and caught at its top.
struct NoMessage {
    // Ends up unchanged in MessageRead::refused.
    std::string reason;
};

// Being noreturn lets the message functions end in a Refuse with no return after it, and lets
// callers use a value right after the check that guards it.
[[noreturn]] void Refuse(std::string reason) { throw NoMessage{std::move(reason)}; }

// A word of the network as a message shows it: printable ASCII, at most 40 characters.
std::string Shown(std::string_view word) {
    // Quotes and backslashes are escaped as well, so the quotes around the word cannot be mistaken
    // for part of it.
    std::string shown = "\"";
    for (const char c : word.substr(0, 40)) {
        if (c >= 32 && c < 127 && c != '"' && c != '\\') {
            shown += c;
        } else {
            // Four characters and the terminator, as in \x0a for a newline. Without the cast to
            // unsigned char, a byte such as 0xe9 could be sign-extended and print as ffffffe9.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            shown += escaped;
        }
    }
    return shown + (word.size() > 40 ? "...\"" : "\"");
}

// Checks the size before parsing, so an overlong text costs no parsing. What it returns is an
// object whose "type" is a string; Read relies on that when it indexes the constant object.
json Parse(std::string_view text, std::size_t longest) {
    if (text.size() > longest) Refuse("longer than " + std::to_string(longest) + " bytes");
    bool tooDeep = false;
    // The final false turns the parser's exceptions off: bad syntax gives a discarded value
    // instead. The callback's depth counts the containers around a value, so the 1 in
    // {"a":[[[[1]]]]} has depth 5 and sets tooDeep, after which nothing more is kept.
    json parsed = json::parse(
        text,
        [&](int depth, json::parse_event_t, json&) {
            if (depth > kDeepestMessageNesting) tooDeep = true;
            return !tooDeep;
        },
        false);
    // Has to come before the discarded test: refusing values in the callback can leave the whole
    // result discarded, and the reason would then read "not JSON".
    if (tooDeep) Refuse("nested deeper than " + std::to_string(kDeepestMessageNesting) + " levels");
    if (parsed.is_discarded()) Refuse("not JSON");
    if (!parsed.is_object()) Refuse("not a JSON object");
    const auto type = parsed.find("type");
    if (type == parsed.end() || !type->is_string()) Refuse("no type");
    return parsed;
}

// The fields of one message, each taken once; a field left over is unknown to this protocol.
class Fields {
public:
    // Keeps a reference to the object, which must outlive this reader; the type is copied and
    // serves as the prefix of the reasons.
    Fields(const json& object, std::string type) : object_(object), type_(std::move(type)) {}

    const json& Take(const char* name) {
        const auto field = object_.find(name);
        if (field == object_.end()) Refuse(type_ + ": no " + name);
        taken_.emplace_back(name);
        return *field;
    }
    // Returns null when the field is absent, which is no fault. The pointer leads into the object
    // given to the constructor.
    const json* TakeOptional(const char* name) {
        const auto field = object_.find(name);
        if (field == object_.end()) return nullptr;
        taken_.emplace_back(name);
        return &*field;
    }
    std::string String(const char* name) {
        const json& value = Take(name);
        if (!value.is_string()) Refuse(type_ + ": " + name + " is not a string");
        return value.get<std::string>();
    }
    // Reads a whole number within both bounds, inclusive. A number written 3.0 is a float to the
    // parser and is refused.
    int Whole(const char* name, int least, int most) {
        const json& value = Take(name);
        // The type test comes first because get on a string would throw the library's exception,
        // which Read does not catch. An unsigned value above the int64 range wraps to a negative
        // one, 18446744073709551615 to -1, and falls below least; this holds while least is not
        // negative, as with the 0 and 1 passed here.
        if (!value.is_number_integer() || value.get<std::int64_t>() < least ||
            value.get<std::int64_t>() > most)
            Refuse(type_ + ": " + name + " is not a whole number from " + std::to_string(least) + " to " +
                   std::to_string(most));
        return static_cast<int>(value.get<std::int64_t>());
    }
    // Checks only that the list holds strings, and an empty list passes. What the lines say is
    // checked afterwards by CheckLines or CheckLogLines.
    std::vector<std::string> Lines(const char* name) {
        const json& value = Take(name);
        if (!value.is_array()) Refuse(type_ + ": " + name + " is not a list");
        std::vector<std::string> lines;
        lines.reserve(value.size());
        for (const json& line : value) {
            if (!line.is_string()) Refuse(type_ + ": " + name + " holds something other than text");
            lines.push_back(line.get<std::string>());
        }
        return lines;
    }
    // The end of the message: every field known.
    void Done() const {
        // Compares the object's keys with the names taken so far, so it must run after the last
        // Take; a field not yet taken would be reported as unknown.
        for (auto field = object_.begin(); field != object_.end(); ++field) {
            if (std::find(taken_.begin(), taken_.end(), field.key()) == taken_.end())
                Refuse(type_ + ": unknown field " + Shown(field.key()));
        }
    }
    const std::string& Type() const { return type_; }

private:
    const json& object_;
    std::string type_;
    std::vector<std::string> taken_;
};

// One bad line refuses the whole message, so a receiver never gets part of a list. Lines are
// counted from 1 in the reason.
void CheckLines(const Fields& fields, const std::vector<std::string>& lines, LineSender sender) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (std::string fault = StreamLineFault(lines[i], sender); !fault.empty())
            Refuse(fields.Type() + ": line " + std::to_string(i + 1) + ": " + fault);
    }
}

// A line of a whole log: the recording's first line and its settings line, or one of the stream's.
void CheckLogLines(const Fields& fields, const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool plain = std::none_of(line.begin(), line.end(),
                                        [](char c) { return c == '\n' || c == '\r' || c == '\0'; });
        // Comments and settings lines are not lines of the stream, so StreamLineFault would refuse
        // them. They may hold other than ASCII, but no line break or NUL, so that one entry stays
        // one line. An entry starting with # that does hold a break falls through to
        // StreamLineFault and is refused there.
        if (plain && (line.starts_with("#") || line.starts_with("settings {"))) continue;
        if (std::string fault = StreamLineFault(line, LineSender::Server); !fault.empty())
            Refuse(fields.Type() + ": line " + std::to_string(i + 1) + ": " + fault);
    }
}

// Sixteen digits of four bits fill the 64 exactly, so the shifts lose nothing. Leading zeros are
// required and capitals refused: "00000000000000ff" gives 255, "ff" and "00000000000000FF" give
// nullopt.
std::optional<std::uint64_t> HashOf(std::string_view digits) {
    if (digits.size() != 16) return std::nullopt;
    std::uint64_t hash = 0;
    for (const char c : digits) {
        if (c >= '0' && c <= '9') {
            hash = hash << 4 | static_cast<std::uint64_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            hash = hash << 4 | static_cast<std::uint64_t>(c - 'a' + 10);
        } else {
            return std::nullopt;
        }
    }
    return hash;
}

// The inverse of HashOf: padding with zeros to 16 digits is what makes a small hash readable
// again. The buffer holds those digits and the terminator.
std::string HashDigits(std::uint64_t hash) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

std::string RoomCodeOf(Fields& fields) {
    std::string code = fields.String("room");
    if (!IsRoomCode(code))
        Refuse(fields.Type() + ": room is not five of the letters " + std::string(kRoomCodeLetters));
    return code;
}

// ReadKeptSettings takes text, so the nested object is written out again for it. One problem is
// enough to refuse the create, and only the first is reported.
KeptSettings SettingsOf(Fields& fields) {
    const json& value = fields.Take("settings");
    if (!value.is_object()) Refuse("create: settings is not a JSON object");
    KeptSettingsRead read = ReadKeptSettings(value.dump());
    if (!read.problems.empty()) Refuse("create: settings: " + read.problems.front());
    return read.settings;
}

// Used in both directions: SeatsOf looks up the name, MessageText the value. MessageText uses the
// row it finds without a test, so a new Presence needs its row here.
constexpr std::array<std::pair<SeatsMessage::Presence, const char*>, 4> kPresenceNames = {{
    {SeatsMessage::Presence::Here, "here"},
    {SeatsMessage::Presence::Away, "away"},
    {SeatsMessage::Presence::Computer, "computer"},
    {SeatsMessage::Presence::Open, "open"},
}};

// A list shorter than MaxPlayers passes, even an empty one; the entries keep their order.
SeatsMessage SeatsOf(Fields& fields) {
    SeatsMessage seats;
    const json& list = fields.Take("seats");
    if (!list.is_array() || list.size() > MaxPlayers)
        Refuse("seats: seats is not a list of at most four seats");
    for (const json& one : list) {
        if (!one.is_object()) Refuse("seats: a seat is not a JSON object");
        // Each seat gets a Fields of its own, so an unknown field inside a seat is refused just
        // like one at the top of the message.
        Fields seat(one, "seats");
        const int number = seat.Whole("seat", 1, MaxPlayers);
        const std::string presence = seat.String("presence");
        const auto name = std::find_if(kPresenceNames.begin(), kPresenceNames.end(),
                                       [&](const auto& known) { return presence == known.second; });
        if (name == kPresenceNames.end()) Refuse("seats: unknown presence " + Shown(presence));
        seat.Done();
        seats.seats.emplace_back(number, name->first);
    }
    seats.spectators = fields.Whole("spectators", 0, 1 << 30);
    return seats;
}

// Picks the message by its type and takes its fields. It does not call Done itself; Read does so
// after it returns, so a field added to a message must be taken here or it is refused as unknown.
ClientMessage ClientMessageOf(Fields& fields) {
    const std::string& type = fields.Type();
    if (type == "hello") {
        // A foreign program or another version still reads as a valid hello, which leaves
        // HelloRefusal something to compare and name in its answer.
        Hello hello;
        hello.program = fields.String("program");
        hello.version = fields.String("version");
        hello.protocol = fields.Whole("protocol", 0, 1 << 30);
        return hello;
    }
    if (type == "create") return Create{SettingsOf(fields)};
    if (type == "join") {
        Join join;
        join.room = RoomCodeOf(fields);
        const std::string as = fields.String("as");
        if (as != "seat" && as != "spectator") Refuse("join: as is neither \"seat\" nor \"spectator\"");
        join.spectator = as == "spectator";
        // The token is optional: without it the join simply has none. When present it must be well
        // formed, and it goes only with a seat, since a spectator has none to get back.
        if (const json* token = fields.TakeOptional("token")) {
            if (!token->is_string() || !IsSeatToken(token->get<std::string>()))
                Refuse("join: token is not 32 lower-case hexadecimal digits");
            if (join.spectator) Refuse("join: a spectator has no token");
            join.token = token->get<std::string>();
        }
        return join;
    }
    if (type == "input") {
        InputLines input{fields.Lines("lines")};
        // Read as a player's lines, so "lead" and "seat" are refused here although a stream
        // message may hold them.
        CheckLines(fields, input.lines, LineSender::Player);
        return input;
    }
    if (type == "hash") {
        TurnHashMessage hash;
        hash.turn = fields.Whole("turn", 1, 1 << 30);
        const std::optional<std::uint64_t> value = HashOf(fields.String("hash"));
        if (!value) Refuse("hash: hash is not 16 lower-case hexadecimal digits");
        hash.hash = *value;
        return hash;
    }
    if (type == "replaying") {
        Replaying replaying;
        replaying.turn = fields.Whole("turn", 1, 1 << 30);
        // Taken as it stands, with no check of its content; an empty string is valid.
        replaying.state = fields.String("state");
        return replaying;
    }
    if (type == "ping") return Ping{};
    if (type == "pong") return Pong{};
    Refuse("unknown type " + Shown(type));
}

// The counterpart of ClientMessageOf for the other direction, under the same rule: take each field
// here, and leave Done to Read.
ServerMessage ServerMessageOf(Fields& fields) {
    const std::string& type = fields.Type();
    if (type == "welcome") {
        Welcome welcome;
        welcome.version = fields.String("version");
        welcome.protocol = fields.Whole("protocol", 0, 1 << 30);
        return welcome;
    }
    if (type == "refused") return Refused{fields.String("reason")};
    if (type == "closing") return Closing{fields.String("reason")};
    if (type == "seated") {
        Seated seated;
        seated.room = RoomCodeOf(fields);
        // Starts at 0, unlike the seat numbers in SeatsOf, because 0 stands for a spectator.
        seated.seat = fields.Whole("seat", 0, MaxPlayers);
        if (const json* token = fields.TakeOptional("token")) {
            if (!token->is_string() || !IsSeatToken(token->get<std::string>()))
                Refuse("seated: token is not 32 lower-case hexadecimal digits");
            seated.token = token->get<std::string>();
        }
        return seated;
    }
    if (type == "log") {
        std::vector<std::string> lines = fields.Lines("lines");
        // A log and a repair may carry comments and settings lines, so they go through
        // CheckLogLines; a stream message below gets the stricter CheckLines.
        CheckLogLines(fields, lines);
        return Log{std::move(lines)};
    }
    if (type == "repair") {
        const int turn = fields.Whole("turn", 1, 1 << 30);
        std::vector<std::string> lines = fields.Lines("lines");
        CheckLogLines(fields, lines);
        return Repair{turn, std::move(lines)};
    }
    if (type == "stream") {
        Stream stream{fields.Lines("lines")};
        CheckLines(fields, stream.lines, LineSender::Server);
        return stream;
    }
    if (type == "seats") return SeatsOf(fields);
    if (type == "ping") return Ping{};
    if (type == "pong") return Pong{};
    Refuse("unknown type " + Shown(type));
}

// Lets Read treat both directions alike; no client message has the longer limit.
bool MayBeLong(const ClientMessage&) { return false; }
bool MayBeLong(const ServerMessage& message) {
    return std::holds_alternative<Log>(message) || std::holds_alternative<Repair>(message);
}

// Gives either a message or a reason, never both: message is set only after the last check has
// passed. Only NoMessage is caught, so any other exception goes on to the caller.
template <typename Message, typename Of>
MessageRead<Message> Read(std::string_view text, std::size_t longest, Of of) {
    MessageRead<Message> read;
    try {
        const json object = Parse(text, longest);
        Fields fields(object, object["type"].get<std::string>());
        // The type is a field like the others, and Done would report it as unknown if it were not
        // taken.
        fields.Take("type");
        Message message = of(fields);
        fields.Done();
        // Which limit holds is known only once the type is read. A stream message of 70000 bytes
        // gets through Parse under the log's limit and is refused here, while a log of that size
        // passes.
        if (text.size() > kLongestMessageBytes && !MayBeLong(message))
            Refuse("longer than " + std::to_string(kLongestMessageBytes) + " bytes");
        read.message = std::move(message);
    } catch (const NoMessage& no) {
        read.refused = no.reason;
    }
    return read;
}

// The library makes an object of this list because each element is a pair that starts with a
// string.
json LinesJson(const char* type, const std::vector<std::string>& lines) {
    return {{"type", type}, {"lines", lines}};
}

}  // namespace

MessageRead<ClientMessage> ReadClientMessage(std::string_view text) {
    return Read<ClientMessage>(text, kLongestMessageBytes, ClientMessageOf);
}

MessageRead<ServerMessage> ReadServerMessage(std::string_view text) {
    return Read<ServerMessage>(text, kLongestLogMessageBytes, ServerMessageOf);
}

// Writes what ReadClientMessage reads, so field names must change in both places. Strings in the
// message must be valid UTF-8, as dump is strict by default and throws otherwise.
std::string MessageText(const ClientMessage& message) {
    json object = std::visit(
        [](const auto& m) -> json {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, Hello>) {
                return {{"type", "hello"},
                        {"program", m.program},
                        {"version", m.version},
                        {"protocol", m.protocol}};
            } else if constexpr (std::is_same_v<M, Create>) {
                return {{"type", "create"}, {"settings", KeptSettingsJson(m.settings)}};
            } else if constexpr (std::is_same_v<M, Join>) {
                json join = {{"type", "join"}, {"room", m.room}, {"as", m.spectator ? "spectator" : "seat"}};
                // The key is left out when there is no token; a null would be refused by the
                // reader, which wants a string.
                if (m.token) join["token"] = *m.token;
                return join;
            } else if constexpr (std::is_same_v<M, InputLines>) {
                return LinesJson("input", m.lines);
            } else if constexpr (std::is_same_v<M, TurnHashMessage>) {
                // Sent as a string of digits, the form HashOf accepts, not as a JSON number.
                return {{"type", "hash"}, {"turn", m.turn}, {"hash", HashDigits(m.hash)}};
            } else if constexpr (std::is_same_v<M, Replaying>) {
                return {{"type", "replaying"}, {"turn", m.turn}, {"state", m.state}};
            } else if constexpr (std::is_same_v<M, Ping>) {
                return {{"type", "ping"}};
            } else {
                // The last branch takes whatever the others did not, now only Pong. A new message
                // type needs its own branch above, or it would be written as a pong.
                return {{"type", "pong"}};
            }
        },
        message);
    return object.dump();
}

// Writes what ReadServerMessage reads. It does not check the lengths or lines that the reader will
// check.
std::string MessageText(const ServerMessage& message) {
    json object = std::visit(
        [](const auto& m) -> json {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, Welcome>) {
                return {{"type", "welcome"}, {"version", m.version}, {"protocol", m.protocol}};
            } else if constexpr (std::is_same_v<M, Refused>) {
                return {{"type", "refused"}, {"reason", m.reason}};
            } else if constexpr (std::is_same_v<M, Closing>) {
                return {{"type", "closing"}, {"reason", m.reason}};
            } else if constexpr (std::is_same_v<M, Seated>) {
                json seated = {{"type", "seated"}, {"room", m.room}, {"seat", m.seat}};
                if (m.token) seated["token"] = *m.token;
                return seated;
            } else if constexpr (std::is_same_v<M, Log>) {
                return LinesJson("log", m.lines);
            } else if constexpr (std::is_same_v<M, Stream>) {
                return LinesJson("stream", m.lines);
            } else if constexpr (std::is_same_v<M, Repair>) {
                return {{"type", "repair"}, {"turn", m.turn}, {"lines", m.lines}};
            } else if constexpr (std::is_same_v<M, SeatsMessage>) {
                // Made an array explicitly so that no seats are written as [] and not as null,
                // which SeatsOf would refuse.
                json seats = json::array();
                for (const auto& seat : m.seats) {
                    const auto name =
                        std::find_if(kPresenceNames.begin(), kPresenceNames.end(),
                                     [&](const auto& known) { return seat.second == known.first; });
                    seats.push_back({{"seat", seat.first}, {"presence", name->second}});
                }
                return {{"type", "seats"}, {"seats", seats}, {"spectators", m.spectators}};
            } else if constexpr (std::is_same_v<M, Ping>) {
                return {{"type", "ping"}};
            } else {
                return {{"type", "pong"}};
            }
        },
        message);
    // Text from the network (a reason, a line) may hold anything; it goes out as valid UTF-8.
    return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

// No copy's clock runs on by more than this between two of its lines: a longer wait from the
// network is no game's.
constexpr double kLongestStreamWaitMs = 60000;

}  // namespace

// Checks from the cheapest to the dearest: the characters, the kind, then the server's two kinds
// by hand and the rest by the script reader. An empty result means the line is good, so callers
// test for that.
std::string StreamLineFault(std::string_view line, LineSender sender) {
    if (line.empty()) return "an empty line";
    for (const char c : line) {
        // Where char is signed, bytes from 128 up are negative and caught by the first test; where
        // it is unsigned, by the second. Tabs and line breaks are refused too.
        if (c < 32 || c >= 127) return "not one line of printable ASCII";
    }
    // With no space in the line, find gives npos and the kind is the whole line.
    const std::string_view kind = line.substr(0, line.find(' '));
    if (kind == "lead" || kind == "seat") {
        if (sender == LineSender::Player) return "only the server sends " + Shown(kind);
        // The rest still begins with the space that ended the kind, or is empty. For "lead 3" it
        // is " 3", so the digit is at [1]; a second space makes it too long and is refused.
        const std::string_view rest = line.substr(kind.size());
        if (kind == "lead") {
            if (rest.size() == 2 && rest[1] >= '0' && rest[1] <= '4') return "";
            return "lead: not \"lead N\" with N from 0 to 4";
        }
        // For "seat 2 away" the rest is " 2 away": the seat at [1], a space at [2], the word from
        // 3 on. The size test comes first and keeps these reads inside the text.
        if (rest.size() > 3 && rest[1] >= '1' && rest[1] <= '4' && rest[2] == ' ' &&
            (rest.substr(3) == "here" || rest.substr(3) == "away" || rest.substr(3) == "fair"))
            return "";
        return "seat: not \"seat P here|away|fair\" with P from 1 to 4";
    }
    // Only the kinds named here reach ParseScript, which knows others, such as those that name a
    // file; a new kind stays refused until it is added.
    if (kind != "mouse" && kind != "press" && kind != "release" && kind != "key" && kind != "wheel" &&
        kind != "wait")
        return "not a line of the stream: " + Shown(kind);
    // The script reader's own rules for the rest: the recorder writes the hash key with a comment
    // after it, which the reader passes over.
    Script read;
    try {
        read = ParseScript(line, "stream");
    } catch (const ScriptError& error) {
        // The reader's "stream:1: " names no file of anyone's.
        const std::string_view what = error.what();
        // Cuts off the ten characters of the prefix. The min keeps substr from throwing when the
        // text is shorter than that.
        return std::string(what.substr(std::min(what.size(), std::string_view("stream:1: ").size())));
    }
    // Exactly 60000 passes. As each line is parsed alone, the limit holds for one line and not for
    // the sum of a message's waits.
    if (read.endMs > kLongestStreamWaitMs) return "a wait longer than a minute";
    return "";
}

// Both tests are needed: the search alone would pass an empty text or one of any length.
bool IsRoomCode(std::string_view text) {
    return text.size() == kRoomCodeLength &&
           text.find_first_not_of(kRoomCodeLetters) == std::string_view::npos;
}

bool IsSeatToken(std::string_view text) {
    return text.size() == kSeatTokenLength &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Version and protocol must both match; an equal version with another protocol is still refused.
// The program is compared first, as versions of different programs say nothing about each other.
std::optional<std::string> HelloRefusal(const Hello& hello, std::string_view serverVersion) {
    if (hello.program != "quadrake") return "this server plays quadrake, not " + Shown(hello.program);
    if (hello.version == serverVersion && hello.protocol == kProtocolVersion) return std::nullopt;
    std::string version;
    // The version goes into the reason without quotes, so it is cut to 40 bytes and anything
    // unprintable becomes a question mark.
    for (const char c : hello.version.substr(0, 40)) version += c >= 32 && c < 127 ? c : '?';
    return "this server plays quadrake " + std::string(serverVersion) + " (protocol " +
           std::to_string(kProtocolVersion) + "); yours is " + version + " (protocol " +
           std::to_string(hello.protocol) + ")";
}

}  // namespace quadrake
