#pragma once
// The room's stream of a player's copy, through its link to the server: the log it was sent on
// joining, then the lines the server forwards; its own lead's lines and its hashes sent back.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/room_copy.h"
#include "net/room_link.h"
#include "net/room_stream.h"
#include "replay/script.h"

namespace quadrake {

// A copy's place in a room, as the server seated it: the room's code, the seat (0: a spectator),
// the token that gets a new seat back, how the room started and the stream of its log so far.
struct SeatInRoom {
    std::string room;
    int seat = 0;
    std::optional<std::string> token;
    RoomStart start;
    std::vector<std::string> stream;
};

// The server's word of who sits where on the board of the copy's ONLINE page: a seat it does not
// name is open. Writes board.seats, .spectators, .changes.
void ShowSeats(const SeatsMessage& seats, RoomBoard& board);

// Waits until the link is seated and has the room's log, at most patienceSeconds; throws
// std::runtime_error with why when the link ends first (the server refused it or closed it), the
// time runs out or the log is no room's.
SeatInRoom AwaitSeat(RoomLink& link, double patienceSeconds);

class LinkStream final : public RoomStream {
public:
    // stream: the lines of the room's stream received so far, which the copy plays first.
    LinkStream(RoomLink& link, std::vector<std::string> stream);

    // The first lines as a catch-up; Closed once the link has ended. A repair gives the stream of
    // the whole log again, and tells the server that the copy plays it again, with the copy's
    // state after the turn that differed. The log of a link that took its seat again gives the
    // lines the server added while the copy was away, after those it had; a log that does not go
    // on from them (the copy played lines of its own lead that the server never took) throws
    // StreamFault.
    Came Await(std::vector<std::string>& lines, double patienceSeconds) override;
    // Sends the lead's lines, waiting first until 30 ms have passed since the lines before: the
    // server takes 40 messages a second from a connection, and a headless copy's game runs faster
    // than the clock.
    bool Send(const std::vector<std::string>& lines) override;
    // Sends the hash, and keeps the state of the last few turns for a repair to ask for.
    void Hashed(int turn, std::uint64_t hash, std::string_view state) override;
    // Each seats message that comes while the stream is awaited is put on the board.
    void ShowSeatsOn(RoomBoard& board) override { board_ = &board; }

private:
    RoomLink& link_;
    RoomBoard* board_ = nullptr;
    std::vector<std::string> first_;
    std::vector<std::string> played_;  // the stream as the copy has it: lines taken and sent
    std::chrono::steady_clock::time_point lastSent_;
    std::map<int, std::string> states_;  // by turn
};

// The copy's host, made after its hand: whether its seat leads, its clock, the stream's end.
using CopyOf = std::function<const FollowingHost&()>;
// Makes the player's hand on the copy's machine and game (the window), which asks copy how the
// copy stands.
using MakeHand = std::function<std::unique_ptr<Host>(Machine& machine, Game& game, CopyOf copy)>;

// Plays the seat's copy of the room's game on the stream until the room's game ends (its menu's
// QUIT) or the stream closes, the player's hand made by makeHand (none: a hand that never moves),
// its menu font from dataDir; the state dump of its end.
std::string PlaySeat(const SeatInRoom& seat, RoomStream& stream, const MakeHand& makeHand,
                     const std::filesystem::path& dataDir);
// The same with the player's hand played from the script (net/script_hand.h).
std::string PlaySeat(const SeatInRoom& seat, RoomStream& stream, std::optional<Script> hand,
                     const std::filesystem::path& dataDir);

}  // namespace quadrake
