#pragma once
// A player's link to a room on a server, as the game sees it whatever carries it (a WebSocket of
// the desktop, the browser's): messages sent without waiting, those received taken when the game
// looks. The link says hello, joins, answers the server's pings, and after a silence connects
// again and takes its seat back by its token by itself.

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "net/protocol.h"

namespace quadrake {

class RoomLink {
public:
    RoomLink() = default;
    RoomLink(const RoomLink&) = delete;
    RoomLink& operator=(const RoomLink&) = delete;
    virtual ~RoomLink() = default;

    // Sends a message once the link is in its room: given before it first took its seat, it waits
    // for it; given while the link is gone and not yet back, it is dropped (the log the server sends
    // on taking the seat again says what it took, and the copy plays that).
    virtual void Send(const ClientMessage& message) = 0;
    // The next message from the server, without waiting; nullopt when none has come. Pings are
    // answered by the link and not given.
    virtual std::optional<ServerMessage> Receive() = 0;
    // Why the link ended for good (the server refused it or closed it for a fault); nullopt while
    // it is in the room or trying to get back to it.
    virtual std::optional<std::string> Ended() const = 0;
    // Lets that many seconds pass while the game has nothing to do but wait for the server. A link
    // that receives on a thread of its own lets the game's thread sleep; the browser's, which
    // receives only while the page runs, hands the page its turn.
    virtual void Pause(double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};

}  // namespace quadrake
