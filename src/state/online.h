#pragma once
// What the ONLINE page of extras mode holds: the address and the code typed into its fields, the
// room it asks for when CREATE, JOIN or WATCH ends the game at home, and in a room the board of who
// sits where. None of it is a setting of the game, none of it is in the state dump or its hash, and
// no decision of the game reads it: the fields only end the game at home with a request, and the
// board is only drawn.

#include <array>
#include <optional>
#include <string>

namespace quadrake {

// Which of the page's fields the keys type into.
enum class OnlineField { Server, Code };

// What the player asks of the server: a new room, a seat in a room, or a place among its spectators.
enum class RoomRequestKind { Create, Join, Watch };

struct RoomRequest {
    RoomRequestKind kind = RoomRequestKind::Create;
    std::string server;  // host:port as typed
    std::string code;    // the room's five letters; empty for a new room

    bool operator==(const RoomRequest&) const = default;
};

// Who is in each seat of the room, as the server last said, and how many watch it.
enum class BoardPresence { Here, Away, Computer, Open };

struct RoomBoard {
    std::string code;  // empty until the room is known
    int ownSeat = 0;   // this program's seat, 0 for a spectator
    // Seats 1 to 4 as in the game's per-player tables; element 0 is never used. A seat the server
    // did not name is open.
    std::array<BoardPresence, 5> seats{BoardPresence::Open, BoardPresence::Open, BoardPresence::Open,
                                       BoardPresence::Open, BoardPresence::Open};
    int spectators = 0;
    // Counts every change, so that the page shown draws the board again when it has changed.
    unsigned changes = 0;
};

struct OnlineState {
    std::string server;  // the SERVER field, offered again from the kept settings' file
    std::string code;    // the CODE field
    OnlineField focus = OnlineField::Server;
    // Set when CREATE, JOIN or WATCH ended the game at home; the program then plays that room.
    std::optional<RoomRequest> request;
    // This game is a network room's: a copy of its game, or its log replayed. Its page then shows
    // the board and takes no keys or clicks, in every copy alike.
    bool roomGame = false;
    RoomBoard board;
    unsigned boardDrawn = 0;  // the board's changes when the page last drew it
};

}  // namespace quadrake
