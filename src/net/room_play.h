#pragma once
// A player's copy of a network room's game as the program plays it, the part every host shares:
// the room the options name, the link to it that the host makes, the seat awaited, the new room's
// code told, the seat's token kept and offered again, the room's game followed to its end.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/command_line.h"
#include "net/link_stream.h"
#include "net/room_link.h"
#include "net/seat_tokens.h"
#include "net/server_address.h"
#include "replay/script.h"
#include "state/kept_settings.h"

namespace quadrake {

// How long a copy waits for its seat and the room's log before it gives up: the server cannot be
// reached, or does not answer.
inline constexpr double kSeatPatienceSeconds = 10;

// The room a --create, --join or --watch names: the server, and the room's code but for --create.
struct RoomTarget {
    ServerAddress server;
    std::string code;
};
// Reads the option's address (a code in lower case is taken in upper case); throws
// ProgramRefused with kUsageStatus, naming the option, for an address that is none.
RoomTarget ReadRoomTarget(const RoomOption& option);

// What a host gives the copy.
struct RoomPlayer {
    // Makes the host's link to the server, which sends request once welcomed.
    std::function<std::unique_ptr<RoomLink>(const ServerAddress& server, const ClientMessage& request)>
        connect;
    SeatTokens* tokens = nullptr;   // none where the host has no place to keep them
    KeptSettings settings;          // those a room created without a hand's settings starts from
    std::filesystem::path dataDir;  // the menu font's folder
    // Whether the program was asked to end (the desktop's SIGTERM): the copy ends as if the room
    // had closed.
    std::function<bool()> stopped;
    // The window, which is the player's hand and shows the room's game, its title the room's code
    // and whose turn it is; none headless, where the hand is the script's.
    MakeHand window;
};

// Plays the copy of the room that options.room names, its seat's moves from the window or from
// hand (none: a hand that never moves); a new room's code is told on out as one line, "room CODE: others join
// with
// --join CODE@SERVER". A hand's settings line gives a new room its settings; a seat's hand takes
// none. Returns the exit status, 0, once the room's game has ended or the hand has left; throws
// ProgramRefused for an address that is none, ScriptError for a hand that is no hand, and
// std::runtime_error, naming the option, when the server refuses the copy or cannot be reached,
// or the room's stream breaks its rules.
int PlayRoom(const Options& options, std::optional<Script> hand, const RoomPlayer& player, std::ostream& out);

}  // namespace quadrake
