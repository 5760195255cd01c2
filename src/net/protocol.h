#pragma once
// The room protocol (version 1) between the game and the server: one JSON object a WebSocket text
// frame, at most 64 KiB. Each message as a C++ type, the readers that refuse anything that is not
// one of them with one clear reason, and the writers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "state/game.h"
#include "state/room_code_letters.h"

namespace quadrake {

inline constexpr int kProtocolVersion = 1;
// The longest message either side reads or writes.
inline constexpr std::size_t kLongestMessageBytes = 64 * 1024;
// The log and a repair hold a room's whole log, as long as the longest script the game replays,
// each byte written at most twice in JSON: they alone may be longer, up to this.
inline constexpr std::size_t kLongestLogMessageBytes = 2 * (16 << 20) + kLongestMessageBytes;
// A seat token: 128 random bits as 32 lower-case hexadecimal digits.
inline constexpr std::size_t kSeatTokenLength = 32;

// Client to server, first of all: which program and version speaks.
struct Hello {
    std::string program;
    std::string version;
    int protocol = 0;
};
// A new room with the creator's settings, the creator in seat 1.
struct Create {
    KeptSettings settings;
};
// A seat or a place among the spectators of a room; with a token, the seat it holds.
struct Join {
    std::string room;
    bool spectator = false;
    std::optional<std::string> token;
};
// The stream's lines from the seat that leads.
struct InputLines {
    std::vector<std::string> lines;
};
// A copy's hash of the game's state after a turn.
struct TurnHashMessage {
    int turn = 0;
    std::uint64_t hash = 0;
};
// A copy told to repair starts its game again from the room's start: what it sent since the repair
// was sent is void. It gives the turn the repair named and its own state after that turn (the
// state dump's compact text), when it still has it and it fits in a message ("" when not).
struct Replaying {
    int turn = 0;
    std::string state;
};
// Either side, every second; the other answers with a pong.
struct Ping {};
struct Pong {};

// Server to client: the server speaks the same version and protocol.
struct Welcome {
    std::string version;
    int protocol = 0;
};
// Another program or version: why, before the server closes the connection.
struct Refused {
    std::string reason;
};
// The seat taken (0: a spectator) and, to its owner only, the token that gets it back.
struct Seated {
    std::string room;
    int seat = 0;
    std::optional<std::string> token;
};
// The whole log to catch up with, on joining.
struct Log {
    std::vector<std::string> lines;
};
// Lines appended to the log.
struct Stream {
    std::vector<std::string> lines;
};
// Who is in each seat of a room.
struct SeatsMessage {
    enum class Presence { Here, Away, Computer, Open };
    std::vector<std::pair<int, Presence>> seats;
    int spectators = 0;
};
// The whole log again after a copy's hash of the given turn differed from the server's: replay
// from the start.
struct Repair {
    int turn = 0;
    std::vector<std::string> lines;
};
// Why the server closes the connection.
struct Closing {
    std::string reason;
};

using ClientMessage = std::variant<Hello, Create, Join, InputLines, TurnHashMessage, Replaying, Ping, Pong>;
using ServerMessage =
    std::variant<Welcome, Refused, Seated, Log, Stream, SeatsMessage, Repair, Closing, Ping, Pong>;

// What reading one message gave: the message, or why it is none (one line).
template <typename Message>
struct MessageRead {
    std::optional<Message> message;
    std::string refused;
};

MessageRead<ClientMessage> ReadClientMessage(std::string_view text);
MessageRead<ServerMessage> ReadServerMessage(std::string_view text);
std::string MessageText(const ClientMessage& message);
std::string MessageText(const ServerMessage& message);

// Who may send a line of the stream: a player's copy sends the lines of the hand (mouse, press,
// release, key, wheel, wait); the server adds its own (lead N, seat P KIND) too. Lines that name a
// file or end the game (screenshot, state, quit) and settings are never taken from the network.
enum class LineSender { Player, Server };
// Why line is not one line of the stream that sender may send, read alone as the script reader
// reads it; empty when it is.
std::string StreamLineFault(std::string_view line, LineSender sender);

// Whether text is a room's code, five of kRoomCodeLetters: nothing else is ever made a file name.
bool IsRoomCode(std::string_view text);
bool IsSeatToken(std::string_view text);

// Why a hello is refused by a server of the given version: another program, or another version or
// protocol, named beside the server's own; nullopt when they speak together.
std::optional<std::string> HelloRefusal(const Hello& hello, std::string_view serverVersion);

}  // namespace quadrake
