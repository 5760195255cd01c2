/*
 * Turns what connections send into rooms of a shared game and tells each room's members what
 * happened. The transport calls Opened, Received, Closed and Tick with the clock's time, and
 * answers go back through Connections. Received limits the rate, parses the text and hands it to a
 * handler: a hello comes first, then a create or a join, both of which end in Seat. Input goes
 * through the room's referee, then into its log, then to the others. Rooms and connections refer
 * to each other by code and id, so Leave clears both sides. A connection's entry outlives its
 * closing until Closed, but a room can be destroyed in the middle of a call when its log fails.
 */
#include "net/room_server.h"

#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>

#include "files/file_read.h"
#include "files/file_write.h"
#include "json/state_dump.h"
#include "net/room_code.h"
#include "replay/recorder.h"
#include "settings/settings_format.h"

namespace quadrake {

// Seats are numbered from 1 and index these arrays directly; place 0 stays empty, so loops and
// searches start at 1. Resume and CreateRoom fill the members by position, so a member added or
// moved here must be matched in both.
struct RoomServer::Room {
    std::string code;
    RoomLog log;
    std::unique_ptr<Referee> referee;
    std::string digests[5];                  // each seat's token digest; empty while the seat is open
    std::optional<ConnectionId> holders[5];  // the connection in each seat
    std::set<ConnectionId> spectators;
    std::string creatorAddress;  // empty for a room taken up again after a restart
    // When the last connection left, on the server's clock; Seat clears it, and Tick closes the
    // room once it is old enough.
    std::optional<double> emptySince;
    std::set<int> mismatchedTurns;    // the turns whose state was written beside the log
    std::array<bool, 5> computers{};  // the seats played by a computer as the last seats message said

    // Counts connections, not tokens: a room whose seats are all held by absent players is empty
    // too, and its time runs.
    bool Empty() const {
        return spectators.empty() && std::none_of(std::begin(holders), std::end(holders),
                                                  [](const auto& holder) { return holder.has_value(); });
    }
};

// One client's state from Opened until Closed. With closing set, its messages are passed over
// while the transport finishes; room and seat mean something only while room has a value.
struct RoomServer::Connection {
    ConnectionId id = 0;
    std::string address;
    bool welcomed = false;
    bool closing = false;
    std::optional<std::string> room;
    int seat = 0;  // 1 to 4 in a seat, 0 a spectator
    // What is left of the message allowance; Received refills it by the time passed since
    // lastRefill.
    double tokens = 0;
    double lastRefill = 0;
    double heard = 0;
    double lastSent = 0;
    double lastPing = 0;
    std::vector<TurnHashMessage> waitingHashes;
    // The turn a repair was sent for, until the copy says it plays again: what it sends until then
    // came from its game as it was before, and is passed over.
    std::optional<int> repairing;
};

namespace {

// Writes a line for each seat taken, such as "2 " and 64 digits, which is 66 characters before the
// line's end. Resume checks that very length, so the two must change together. Open seats are left
// out.
std::string SeatsText(const std::string (&digests)[5]) {
    std::string text;
    for (int seat = 1; seat <= MaxPlayers; ++seat) {
        if (!digests[seat].empty()) text += std::to_string(seat) + " " + digests[seat] + "\n";
    }
    return text;
}

constexpr int kDeepestStateNesting = 8;

// Capital letters are refused because JoinRoom compares digests as plain text, without regard for
// equal values written differently.
bool IsDigest(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

RoomServer::RoomServer(std::string dir, std::string version, RefereeFactory referees, TokenDigest digest,
                       Connections& connections, const RoomLimits& limits)
    : dir_(std::move(dir)), version_(std::move(version)), referees_(std::move(referees)),
      digest_(std::move(digest)), connections_(connections), limits_(limits) {}

// Defined here, where Room and Connection are complete types: the header only declares them, and
// the maps' destructors need their full definitions.
RoomServer::~RoomServer() = default;

// A room that fails at one step is reported and left out, and the others are still taken up. It
// enters rooms_ only after its log, its seats and its referee have all succeeded.
std::vector<std::string> RoomServer::Resume() {
    std::vector<std::string> problems;
    std::error_code error;
    std::vector<std::string> codes;
    for (const auto& entry : std::filesystem::directory_iterator(dir_, error)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() == ".log" && IsRoomCode(path.stem().string()))
            codes.push_back(path.stem().string());
    }
    if (error) problems.push_back(dir_ + ": " + error.message());
    // A folder is listed in no promised order; sorting gives the problems the same order from one
    // start to the next.
    std::sort(codes.begin(), codes.end());
    for (const std::string& code : codes) {
        std::vector<std::string> lines;
        std::string reason;
        RoomLog log = RoomLog::Resume(dir_, code, lines, reason);
        if (!log.Open()) {
            problems.push_back(log.Path() + ": " + reason);
            continue;
        }
        // Tick writes this line last when it closes a room, so such a log is finished and is
        // passed over without a problem being told.
        if (lines.empty() || lines.back() == kRoomClosedLine) continue;
        // The log is moved into the room here, so the code below must use room->log and not log.
        auto room = std::make_unique<Room>(Room{code, std::move(log), nullptr, {}, {}, {}, {}, 0.0, {}});
        // Four seats take 4 lines of 67 bytes, 268 in all, well inside the 4096 allowed. A missing
        // file is no problem: the room comes back with its seats open.
        const FileRead seats = ReadFile(dir_ + "/" + code + ".seats", 4096, FileKinds::RegularOnly);
        if (!seats.missing && !seats.reason.empty()) {
            problems.push_back(dir_ + "/" + code + ".seats: " + seats.reason);
            continue;
        }
        bool seatsRead = true;
        for (const std::string& line : WholeLines(seats.bytes)) {
            // For "3 " and 64 digits the length is 66 and '3' - '0' gives seat 3. A line of
            // another shape gives 0, which the range check below refuses.
            const int seat = line.size() == 66 && line[1] == ' ' ? line[0] - '0' : 0;
            if (seat < 1 || seat > MaxPlayers || !IsDigest(std::string_view(line).substr(2)))
                seatsRead = false;
            // Once a line has failed, seatsRead stays false and the rest are not stored; the whole
            // room is then left out, not just that seat.
            if (seatsRead) room->digests[seat] = line.substr(2);
        }
        if (!seatsRead) {
            problems.push_back(dir_ + "/" + code + ".seats: not a seat and its digest a line");
            continue;
        }
        try {
            // The referee is made from the whole log, so the game stands where the log ends. A log
            // it cannot play throws, and costs this room alone.
            room->referee = referees_(lines);
        } catch (const std::exception& failure) {
            problems.push_back(room->log.Path() + ": " + failure.what());
            continue;
        }
        rooms_.emplace(code, std::move(room));
    }
    return problems;
}

void RoomServer::Opened(ConnectionId id, const std::string& address, double now) {
    lastNow_ = now;
    // Counted before the new entry is made, so the newcomer is not in the number: with 32 open and
    // a limit of 32, the next one is refused. Those already closing do not count.
    const auto fromThere = std::count_if(open_.begin(), open_.end(), [&](const auto& entry) {
        return entry.second.address == address && !entry.second.closing;
    });
    // The entry is made even for a connection about to be refused, because CloseFor does nothing
    // for an id it cannot find.
    Connection& connection = open_[id];
    connection.id = id;
    connection.address = address;
    connection.tokens = limits_.messageBurst;
    connection.lastRefill = connection.heard = connection.lastSent = connection.lastPing = now;
    if (fromThere >= limits_.connectionsPerAddress) {
        CloseFor(id, "this address has " + std::to_string(limits_.connectionsPerAddress) +
                         " connections open already");
    }
}

void RoomServer::Received(ConnectionId id, std::string_view text, double now) {
    lastNow_ = now;
    const auto found = open_.find(id);
    if (found == open_.end() || found->second.closing) return;
    Connection& connection = found->second;
    // Noted before the message is judged: even a malformed one shows that the other side is there.
    connection.heard = now;
    // The allowance grows with time up to the burst. By default, a connection that has used all 80
    // and waits half a second has 0.5 * 40 = 20 messages to send; after two seconds it has 80
    // again, and waiting longer adds nothing.
    connection.tokens = std::min(
        limits_.messageBurst, connection.tokens + (now - connection.lastRefill) * limits_.messagesPerSecond);
    connection.lastRefill = now;
    if (connection.tokens < 1) {
        CloseFor(id, "more than " + std::to_string(static_cast<int>(limits_.messagesPerSecond)) +
                         " messages a second");
        return;
    }
    connection.tokens -= 1;
    MessageRead<ClientMessage> read = ReadClientMessage(text);
    if (!read.message) {
        CloseFor(id, "a malformed message: " + read.refused);
        return;
    }
    const ClientMessage& message = *read.message;
    if (!connection.welcomed && !std::holds_alternative<Hello>(message)) {
        CloseFor(id, "the first message must be a hello");
        return;
    }
    // Picks the handler by the message's type at compile time. A type added to ClientMessage
    // without a branch here still compiles, and its messages are then passed over in silence.
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, Hello>) {
                Welcome(connection, m);
            } else if constexpr (std::is_same_v<M, Create>) {
                CreateRoom(connection, m, now);
            } else if constexpr (std::is_same_v<M, Join>) {
                JoinRoom(connection, m);
            } else if constexpr (std::is_same_v<M, InputLines>) {
                TakeInput(connection, m, now);
            } else if constexpr (std::is_same_v<M, TurnHashMessage>) {
                TakeHash(connection, m);
            } else if constexpr (std::is_same_v<M, Replaying>) {
                TakeReplaying(connection, m);
            } else if constexpr (std::is_same_v<M, Ping>) {
                Send(id, Pong{});
            }
        },
        message);
}

// A refused hello is answered with Refused instead of Closing, so this closes the connection
// itself and not through CloseFor. No Leave is needed, since a connection not yet welcomed can be
// in no room.
void RoomServer::Welcome(Connection& connection, const Hello& hello) {
    if (connection.welcomed) {
        CloseFor(connection.id, "a second hello");
        return;
    }
    if (const std::optional<std::string> refusal = HelloRefusal(hello, version_)) {
        Send(connection.id, Refused{*refusal});
        connections_.Close(connection.id);
        connection.closing = true;
        return;
    }
    connection.welcomed = true;
    // The namespace is spelled out because inside the class Welcome names this method, which hides
    // the message type.
    Send(connection.id, quadrake::Welcome{version_, kProtocolVersion});
}

void RoomServer::CreateRoom(Connection& connection, const Create& create, double now) {
    if (connection.room) {
        CloseFor(connection.id, "already in room " + *connection.room);
        return;
    }
    // Rooms taken up again by Resume have an empty creator address, so they do not use up the
    // share of whoever created them; they still count in the server's total below.
    const auto byAddress = std::count_if(rooms_.begin(), rooms_.end(), [&](const auto& entry) {
        return entry.second->creatorAddress == connection.address;
    });
    if (byAddress >= limits_.roomsPerAddress) {
        CloseFor(connection.id,
                 "this address has " + std::to_string(limits_.roomsPerAddress) + " rooms open already");
        return;
    }
    if (rooms_.size() >= static_cast<std::size_t>(limits_.rooms)) {
        CloseFor(connection.id, "this server has as many rooms open as it holds (" +
                                    std::to_string(limits_.rooms) + "); try again later");
        return;
    }
    std::string code;
    std::vector<std::string> firstLines;
    std::optional<RoomLog> log;
    std::string reason;
    // A code already in use, live or on the disk, is drawn again; a few draws find a free one
    // among the 6.4 million.
    for (int draw = 0; draw < 16 && !log; ++draw) {
        code = NewRoomCode();
        // Looks among the live rooms first, which spares the disk; a code known only from a log in
        // the folder is caught when RoomLog::Create does not open.
        if (rooms_.count(code) != 0) continue;
        firstLines = {RecordingHeader(version_, NewRoomSeed(), 1, code + ".log", "--extras")};
        // Default settings are not written: the log then holds the header alone, and the referee
        // and the copies read the same first lines.
        if (create.settings != KeptSettings{})
            firstLines.push_back(SettingsLine(KeptSettingsJson(create.settings).dump()));
        RoomLog made = RoomLog::Create(dir_, code, firstLines, reason);
        if (made.Open()) log = std::move(made);
    }
    if (!log) {
        CloseFor(connection.id, "the room's log cannot be made: " + reason);
        return;
    }
    auto room = std::make_unique<Room>(
        Room{code, std::move(*log), nullptr, {}, {}, {}, connection.address, std::nullopt, {}});
    try {
        room->referee = referees_(firstLines);
    } catch (const std::exception& failure) {
        CloseFor(connection.id, std::string("the room's game cannot start: ") + failure.what());
        return;
    }
    // The token itself goes to the player alone, in Seated; the room and the disk keep its digest,
    // so it cannot be sent again later.
    const std::string token = NewSeatToken();
    room->digests[1] = digest_(token);
    // Saved before the room enters rooms_, so a failure here leaves no live room behind and the
    // player is not given a token the server would forget on a restart.
    if (const std::string unsaved = SaveSeats(*room); !unsaved.empty()) {
        CloseFor(connection.id, "the room's seats cannot be kept on the server's disk: " + unsaved);
        return;
    }
    Room& made = *rooms_.emplace(code, std::move(room)).first->second;
    // The holder is set before Seat, which sends the seats to the room's members: otherwise the
    // creator would miss that message and his seat would count as away.
    made.holders[1] = connection.id;
    Seat(connection, made, 1, token);
    OwnLines(made, now);
}

void RoomServer::JoinRoom(Connection& connection, const Join& join) {
    if (connection.room) {
        CloseFor(connection.id, "already in room " + *connection.room);
        return;
    }
    const auto found = rooms_.find(join.room);
    if (found == rooms_.end()) {
        CloseFor(connection.id, "there is no room " + join.room + " on this server");
        return;
    }
    Room& room = *found->second;
    if (join.spectator) {
        room.spectators.insert(connection.id);
        Seat(connection, room, 0, std::nullopt);
        return;
    }
    if (join.token) {
        const std::string digest = digest_(*join.token);
        // The search skips place 0, and seat - begin gives the seat's number: a match at the third
        // place of the array is seat 2.
        const auto* seat = std::find(std::begin(room.digests) + 1, std::end(room.digests), digest);
        if (seat == std::end(room.digests)) {
            CloseFor(connection.id, "that token holds no seat of room " + room.code);
            return;
        }
        // The old connection must be closed before the new id is stored: CloseFor makes it leave,
        // which empties the seat. If that leaves the room empty for a moment, Seat clears the time
        // again.
        const int number = static_cast<int>(seat - std::begin(room.digests));
        // The same player on a new connection, before the server saw the old one go.
        if (room.holders[number])
            CloseFor(*room.holders[number],
                     "seat " + std::to_string(number) + " was taken up again with its token");
        room.holders[number] = connection.id;
        // No token is sent, since the player joined with it and it stays good.
        Seat(connection, room, number, std::nullopt);
        return;
    }
    // An empty digest marks an open seat, and the lowest is taken: with seats 1 and 3 taken the
    // newcomer gets 2. A seat whose player is away still has its digest, so it is kept for him.
    const auto* open = std::find(std::begin(room.digests) + 1, std::end(room.digests), std::string());
    if (open == std::end(room.digests)) {
        CloseFor(connection.id, "room " + room.code + " has no open seat; join it as a spectator");
        return;
    }
    const int number = static_cast<int>(open - std::begin(room.digests));
    const std::string token = NewSeatToken();
    room.digests[number] = digest_(token);
    if (const std::string reason = SaveSeats(room); !reason.empty()) {
        // Takes the digest back so that the seat is open again for the next join, as the player
        // was given no token for it.
        room.digests[number].clear();
        CloseFor(connection.id, "the room's seats cannot be kept on the server's disk: " + reason);
        return;
    }
    room.holders[number] = connection.id;
    Seat(connection, room, number, token);
}

// The caller has already put the connection among the room's holders or spectators. Seated goes
// first, then the log so far, then who is where; lines played later reach the copy as a stream
// after the log, so it can play them in order.
void RoomServer::Seat(Connection& connection, Room& room, int seat, std::optional<std::string> token) {
    connection.room = room.code;
    connection.seat = seat;
    room.emptySince.reset();
    Send(connection.id, Seated{room.code, seat, std::move(token)});
    std::string reason;
    std::vector<std::string> lines = room.log.Lines(reason);
    if (!reason.empty()) {
        CloseRoom(room.code, "the room's log cannot be read: " + reason);
        return;
    }
    Send(connection.id, Log{std::move(lines)});
    SendSeats(room);
}

void RoomServer::TakeInput(Connection& connection, const InputLines& input, double now) {
    if (!connection.room) {
        CloseFor(connection.id, "input from outside a room");
        return;
    }
    if (connection.seat == 0) {
        CloseFor(connection.id, "a spectator sends no input");
        return;
    }
    // Passed over and not punished: the copy may have sent these lines before it read the repair.
    if (connection.repairing) return;
    Room& room = *rooms_.at(*connection.room);
    const int lead = room.referee->Lead();
    if (lead != connection.seat) {
        CloseFor(
            connection.id,
            "out of turn: seat " + std::to_string(connection.seat) + " sent input while " +
                (lead == 0 ? std::string("the server leads") : "seat " + std::to_string(lead) + " leads"));
        return;
    }
    // Copied because what follows can destroy the room, when its log cannot be written, and
    // CloseFor clears the connection's own room.
    const ConnectionId id = connection.id;
    const std::string code = room.code;
    const TakenLines taken = room.referee->Play(input.lines);
    // Keeps the range inside the lines received, whatever count the referee gives. If it played 2
    // of 5 lines and refused the third, those 2 are logged and forwarded as usual, and the sender
    // is closed afterwards.
    const std::size_t count = std::min(taken.count, input.lines.size());
    const std::vector<std::string> played(input.lines.begin(),
                                          input.lines.begin() + static_cast<std::ptrdiff_t>(count));
    if (!played.empty() && !AppendAndForward(room, played, id)) return;
    // The referee's own lines follow the player's in the log, in the order the game met them; a
    // log in another order would not replay to the same game.
    OwnLines(room, now);
    if (!taken.refused.empty()) CloseFor(id, "out of turn: " + taken.refused);
    // Looked up anew by code, as OwnLines may have closed the room. The lines just played may have
    // ended a turn whose hash was waiting.
    if (rooms_.count(code) != 0) CheckHashes(*rooms_.at(code));
}

void RoomServer::TakeHash(Connection& connection, const TurnHashMessage& hash) {
    if (!connection.room) {
        CloseFor(connection.id, "a hash from outside a room");
        return;
    }
    if (connection.repairing) return;
    // Tested before the new hash is added, so by default 8 can wait and a ninth closes the
    // connection.
    if (connection.waitingHashes.size() >= limits_.waitingHashes) {
        CloseFor(connection.id, "hashes of more than " + std::to_string(limits_.waitingHashes) +
                                    " turns the server has not played");
        return;
    }
    connection.waitingHashes.push_back(hash);
    CheckHashes(*rooms_.at(*connection.room));
}

// Say hashes of turns 7, 8 and 9 wait and the server has played 7 and 8. If 7 agrees and 8
// differs, both are taken off, 9 is dropped with them, and the copy is sent a repair of turn 8
// with the whole log.
void RoomServer::CheckHashes(Room& room) {
    std::vector<ConnectionId> inRoom(room.spectators.begin(), room.spectators.end());
    for (const auto& holder : room.holders) {
        if (holder) inRoom.push_back(*holder);
    }
    for (const ConnectionId id : inRoom) {
        Connection& connection = open_.at(id);
        std::optional<int> differs;
        auto& waiting = connection.waitingHashes;
        for (auto hash = waiting.begin(); hash != waiting.end();) {
            // No value means the referee has not finished that turn; the hash stays for a later
            // check.
            const std::optional<std::uint64_t> server = room.referee->TurnHash(hash->turn);
            if (!server) {
                ++hash;
                continue;
            }
            // insert succeeds once for a turn in a room, so further copies that differ at the same
            // turn do not write the file again. It is tried only after a mismatch, so turns that
            // agree are not entered.
            if (*server != hash->hash && room.mismatchedTurns.insert(hash->turn).second) {
                // The server's state of the first copy that differed at that turn, for whoever
                // looks for why.
                WriteWholeFile(dir_ + "/" + room.code + ".turn" + std::to_string(hash->turn) + ".state.json",
                               room.referee->StateText(), "server's state");
            }
            if (*server != hash->hash && !differs) differs = hash->turn;
            hash = waiting.erase(hash);
        }
        if (!differs) continue;
        // Every hash still waiting belongs to the copy that is to be played again.
        waiting.clear();
        std::string reason;
        std::vector<std::string> lines = room.log.Lines(reason);
        if (!reason.empty()) {
            CloseRoom(room.code, "the room's log cannot be read: " + reason);
            return;
        }
        // From here the copy's input and hashes are passed over until it answers with Replaying
        // for this same turn.
        connection.repairing = differs;
        Send(id, Repair{*differs, std::move(lines)});
    }
}

void RoomServer::TakeReplaying(Connection& connection, const Replaying& replaying) {
    // An empty repairing equals no turn, so this also catches a copy that was told no repair. An
    // answer for another turn than the one awaited is a fault as well.
    if (!connection.room || connection.repairing != replaying.turn) {
        CloseFor(connection.id, "replaying without a repair of turn " + std::to_string(replaying.turn));
        return;
    }
    connection.repairing.reset();
    // The repair is over even when no usable state came with it: the state is only kept for
    // looking into the difference.
    if (replaying.state.empty()) return;
    // A state dump nests a few levels: a deeper text is none, and is not written.
    bool deep = false;
    // The last argument turns exceptions off, so malformed text gives a value that is no object.
    // Once the nesting passes the limit, deep stays true and the callback discards what follows
    // instead of keeping it.
    const nlohmann::json state = nlohmann::json::parse(
        replaying.state,
        [&deep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            deep = deep || depth > kDeepestStateNesting;
            return !deep;
        },
        false);
    if (deep || !state.is_object()) return;
    // Beside the server's state of that turn, named after the seat or the spectator's connection.
    const std::string copy = connection.seat > 0 ? "seat" + std::to_string(connection.seat)
                                                 : "spectator" + std::to_string(connection.id);
    // Written from the parsed value, not the text received, in the form StateText gives. Seat 2 at
    // turn 12 gives a name ending in ".turn12.seat2.state.json".
    WriteWholeFile(
        dir_ + "/" + *connection.room + ".turn" + std::to_string(replaying.turn) + "." + copy + ".state.json",
        StateText(state), "copy's state");
}

// The log comes before the sending: a copy that joins or is repaired is given the log, so a line
// forwarded but not logged would set the copies apart. After false the room is destroyed, and the
// caller must not touch its reference again.
bool RoomServer::AppendAndForward(Room& room, const std::vector<std::string>& lines,
                                  std::optional<ConnectionId> from) {
    if (const FileWrite write = room.log.Append(lines); write.Failed()) {
        CloseRoom(room.code, "the room's log cannot be written: " + write.reason);
        return false;
    }
    SendToRoom(room, std::make_shared<const std::string>(MessageText(ServerMessage(Stream{lines}))), from);
    // The lines may have made a seat's player a computer or a human again (the creator's menu, a
    // FAIR player taking an away player's turns).
    if (ComputerSeats(room) != room.computers) SendSeats(room);
    return true;
}

std::array<bool, 5> RoomServer::ComputerSeats(const Room& room) const {
    std::array<bool, 5> computers{};
    for (int seat = 1; seat <= MaxPlayers; ++seat)
        computers[static_cast<std::size_t>(seat)] = room.referee->ComputerPlays(seat);
    return computers;
}

// False means either that the referee had nothing to say or that the log failed and the room is
// gone; a caller that goes on after false must look the room up again.
bool RoomServer::OwnLines(Room& room, double now) {
    const std::vector<std::string> lines = room.referee->OwnLines(now, PresenceOf(room));
    return !lines.empty() && AppendAndForward(room, lines, std::nullopt);
}

void RoomServer::SendSeats(Room& room) {
    // Remembered so that AppendAndForward can tell when the next lines change who is a computer,
    // and sends the seats only then.
    room.computers = ComputerSeats(room);
    SeatsMessage seats;
    for (int seat = 1; seat <= MaxPlayers; ++seat) {
        // A seat the game plays by a computer is the computer's, whoever holds it.
        seats.seats.emplace_back(seat, room.computers[static_cast<std::size_t>(seat)]
                                           ? SeatsMessage::Presence::Computer
                                       : room.holders[seat]         ? SeatsMessage::Presence::Here
                                       : room.digests[seat].empty() ? SeatsMessage::Presence::Open
                                                                    : SeatsMessage::Presence::Away);
    }
    seats.spectators = static_cast<int>(room.spectators.size());
    SendToRoom(room, std::make_shared<const std::string>(MessageText(ServerMessage(seats))), std::nullopt);
}

void RoomServer::SendToRoom(const Room& room, const SharedText& text, std::optional<ConnectionId> from) {
    for (const auto& holder : room.holders) {
        // With no sender given, from is empty and differs from every holder, so the text goes to
        // the whole room.
        if (holder && holder != from) SendText(*holder, text);
    }
    for (const ConnectionId spectator : room.spectators) {
        if (spectator != from) SendText(spectator, text);
    }
}

Presence RoomServer::PresenceOf(const Room& room) const {
    Presence presence;
    for (int seat = 1; seat <= MaxPlayers; ++seat) presence.here[seat] = room.holders[seat].has_value();
    return presence;
}

void RoomServer::Send(ConnectionId id, const ServerMessage& message) {
    SendText(id, std::make_shared<const std::string>(MessageText(message)));
}

void RoomServer::SendText(ConnectionId id, const SharedText& text) {
    if (const auto found = open_.find(id); found != open_.end()) found->second.lastSent = lastNow_;
    connections_.Send(id, text);
}

// A second call for the same connection does nothing. The reason is sent before Close, which lets
// what was sent go out first. The entry stays in open_, so a handler's reference to it still holds
// after this returns.
void RoomServer::CloseFor(ConnectionId id, const std::string& reason) {
    const auto found = open_.find(id);
    if (found == open_.end() || found->second.closing) return;
    if (!reason.empty()) Send(id, Closing{reason});
    connections_.Close(id);
    found->second.closing = true;
    Leave(found->second, lastNow_);
}

void RoomServer::Leave(Connection& connection, double now) {
    if (!connection.room) return;
    const auto found = rooms_.find(*connection.room);
    // Cleared first, so that Closed, coming after CloseFor, finds no room and does not leave
    // twice.
    connection.room.reset();
    connection.waitingHashes.clear();
    if (found == rooms_.end()) return;
    Room& room = *found->second;
    // Empties the seat only if this connection still holds it. The digest stays, so the seat
    // becomes away and not open, and its token can take it up again.
    if (connection.seat > 0 && room.holders[connection.seat] == connection.id)
        room.holders[connection.seat].reset();
    room.spectators.erase(connection.id);
    if (room.Empty()) room.emptySince = now;
    SendSeats(room);
}

void RoomServer::Closed(ConnectionId id, double now) {
    lastNow_ = now;
    const auto found = open_.find(id);
    if (found == open_.end()) return;
    Leave(found->second, now);
    // Erased last, because Leave works on this very entry.
    open_.erase(found);
}

void RoomServer::CloseRoom(const std::string& code, const std::string& reason) {
    const auto found = rooms_.find(code);
    if (found == rooms_.end()) return;
    rooms_.erase(found);
    for (auto& [id, connection] : open_) {
        if (connection.room != code) continue;
        connection.room.reset();
        connection.waitingHashes.clear();
        if (connection.closing) continue;
        Send(id, Closing{reason});
        connections_.Close(id);
        connection.closing = true;
    }
}

void RoomServer::Tick(double now) {
    lastNow_ = now;
    // Every connection is looked at ten times a ping's time, not at every step of the clock: a
    // server of thousands would spend more on looking than on the pings.
    if (now - lastHeartbeat_ >= limits_.pingSeconds / 10) {
        lastHeartbeat_ = now;
        Heartbeat(now);
    }
    // The codes are copied because this loop closes rooms, and OwnLines may close one too, which
    // would leave an iterator into the map pointing at nothing.
    std::vector<std::string> codes;
    for (const auto& entry : rooms_) codes.push_back(entry.first);
    for (const std::string& code : codes) {
        const auto found = rooms_.find(code);
        if (found == rooms_.end()) continue;
        Room& room = *found->second;
        if (room.Empty() && !room.emptySince) room.emptySince = now;
        if (room.emptySince && now - *room.emptySince >= limits_.emptyRoomSeconds) {
            // Resume looks for this line at the end of a log; without it the room would be taken
            // up again at the next start.
            room.log.Append({std::string(kRoomClosedLine)});
            room.log.Flush();
            rooms_.erase(found);
            continue;
        }
        // Only lines the referee played can have ended a turn that hashes wait for.
        if (OwnLines(room, now)) CheckHashes(room);
    }
}

void RoomServer::Heartbeat(double now) {
    std::vector<ConnectionId> silent;
    for (auto& [id, connection] : open_) {
        if (connection.closing) continue;
        // By default a connection last heard 5 seconds ago is cut off. One heard 1.2 seconds ago
        // gets a ping if the last ping is at least 1 second old, and one both heard and sent to
        // half a second ago gets none.
        if (now - connection.heard >= limits_.silentSeconds) {
            silent.push_back(id);
        } else if (now - connection.lastPing >= limits_.pingSeconds &&
                   (now - connection.heard >= limits_.pingSeconds ||
                    now - connection.lastSent >= limits_.pingSeconds)) {
            // A connection both heard from and sent something within the last ping's time
            // needs none: it shows it is there, and knows the server is.
            Send(id, Ping{});
            connection.lastPing = now;
        }
    }
    for (const ConnectionId id : silent) {
        // No fault of the player: he is cut off, and his link comes back with its token by itself
        // once it can; a reason would end it for good, should it arrive after all.
        CloseFor(id, "");
    }
}

void RoomServer::Flush() const {
    for (const auto& entry : rooms_) entry.second->log.Flush();
}

// The whole file is written from the digests in memory, so a caller sets the new digest first and
// must give the seat up if a reason comes back.
std::string RoomServer::SaveSeats(const Room& room) const {
    return WriteWholeFile(dir_ + "/" + room.code + ".seats", SeatsText(room.digests), "room's seats",
                          Replacing::OwnFile)
        .reason;
}

}  // namespace quadrake
