#pragma once
// The server's rooms: what it does with each message of each connection, whoever carries them.
// Every room has a code, up to four seats held by their tokens, spectators, its log on the disk
// and its referee, the server's own copy of the game; the server takes a seat's input only while
// that seat leads, forwards what it takes to everyone else in the room and keeps it in the log.
// Every fault of a connection closes that connection with its reason and changes nothing in the
// room.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "net/protocol.h"
#include "net/referee.h"
#include "net/room_log.h"

namespace quadrake {

using ConnectionId = std::uint64_t;
// A message's text, made once for every connection it goes to: a batch of the lead's input goes
// to each other seat and spectator of the room.
using SharedText = std::shared_ptr<const std::string>;

// Where the server's messages go: the transport that carries them.
class Connections {
public:
    Connections() = default;
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;
    virtual ~Connections() = default;
    // Sends a message's text, after those sent before.
    virtual void Send(ConnectionId id, SharedText text) = 0;
    // Closes the connection once what was sent to it has gone out.
    virtual void Close(ConnectionId id) = 0;
};

// The referee of a room, made from the room's whole log so far (its first line the recording's).
using RefereeFactory = std::function<std::unique_ptr<Referee>(const std::vector<std::string>& log)>;
// The SHA-256 of a seat token as hexadecimal digits: all the disk ever holds of a token.
using TokenDigest = std::function<std::string(std::string_view token)>;

// What one server allows, so that no one address or connection takes it all.
struct RoomLimits {
    int roomsPerAddress = 8;         // rooms open at once that an address created
    int rooms = 4096;                // rooms open at once
    int connectionsPerAddress = 32;  // connections open at once from an address
    double messagesPerSecond = 40;   // each connection's steady rate...
    double messageBurst = 80;        // ...and the most it may send at once
    double pingSeconds = 1;          // a ping this often to a connection not both heard and sent to
    double silentSeconds = 5;        // a connection heard nothing from this long is closed
    double emptyRoomSeconds = 3600;  // a room with nobody in it this long is closed
    std::size_t waitingHashes = 8;   // hashes of turns the referee has not played yet, a connection
};

class RoomServer {
public:
    // Rooms kept in dir, each log beside its seats' digests, for a server of the given version.
    RoomServer(std::string dir, std::string version, RefereeFactory referees, TokenDigest digest,
               Connections& connections, const RoomLimits& limits = {});
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Takes up again every room whose log is in the folder and was not closed; the rooms that could
    // not be, one line each, with why.
    std::vector<std::string> Resume();

    // A connection from the given address opened, or was refused (closed with why) when that
    // address has too many.
    void Opened(ConnectionId id, const std::string& address, double now);
    void Received(ConnectionId id, std::string_view text, double now);
    // The connection is gone (the other side closed it, or it broke).
    void Closed(ConnectionId id, double now);
    // The clock's step: the referees' own lines, the heartbeat, the silent connections and the
    // empty rooms closed.
    void Tick(double now);
    // Every log flushed to the disk, before the server ends.
    void Flush() const;

    std::size_t RoomCount() const { return rooms_.size(); }

private:
    struct Room;
    struct Connection;

    void Welcome(Connection& connection, const Hello& hello);
    void CreateRoom(Connection& connection, const Create& create, double now);
    void JoinRoom(Connection& connection, const Join& join);
    void TakeInput(Connection& connection, const InputLines& input, double now);
    void TakeHash(Connection& connection, const TurnHashMessage& hash);
    // The copy told to repair plays again: its state of the turn that differed is written beside
    // the server's, and what it sends from now on counts again.
    void TakeReplaying(Connection& connection, const Replaying& replaying);
    // Sends the seat taken and the whole log to the connection, now in the room, and who is where
    // to everyone in it.
    void Seat(Connection& connection, Room& room, int seat, std::optional<std::string> token);
    // Appends lines to the room's log and sends them to everyone in the room but the one who sent
    // them; false when the log could not take them (the room is then closed).
    bool AppendAndForward(Room& room, const std::vector<std::string>& lines,
                          std::optional<ConnectionId> from);
    // Appends the referee's own lines, if any, and sends them out; whether it did.
    bool OwnLines(Room& room, double now);
    // Checks the hashes waiting for the referee to play their turns.
    void CheckHashes(Room& room);
    // Who is in each seat, to everyone in the room: a seat the room's game plays by a computer is
    // "computer", else "here" while its holder is connected, "away" while its token is out, "open".
    void SendSeats(Room& room);
    std::array<bool, 5> ComputerSeats(const Room& room) const;
    void Send(ConnectionId id, const ServerMessage& message);
    // Sends the text to everyone in the room but the one it came from.
    void SendToRoom(const Room& room, const SharedText& text, std::optional<ConnectionId> from);
    // Every message to a connection goes out here, which notes when it was last sent something.
    void SendText(ConnectionId id, const SharedText& text);
    // Closes a connection for a fault, with why; without a reason (a connection cut off), silently.
    void CloseFor(ConnectionId id, const std::string& reason);
    void Leave(Connection& connection, double now);
    void CloseRoom(const std::string& code, const std::string& reason);
    // Pings the connections that need it and closes the silent ones.
    void Heartbeat(double now);
    // Writes the room's seats' digests; why they could not be, or "".
    std::string SaveSeats(const Room& room) const;
    Presence PresenceOf(const Room& room) const;

    std::string dir_;
    std::string version_;
    RefereeFactory referees_;
    TokenDigest digest_;
    Connections& connections_;
    RoomLimits limits_;
    std::map<std::string, std::unique_ptr<Room>> rooms_;
    std::unordered_map<ConnectionId, Connection> open_;
    double lastNow_ = 0;           // the clock at the last call, for the faults found deep in a call
    double lastHeartbeat_ = -1e9;  // when the heartbeat last looked at the connections
};

}  // namespace quadrake
