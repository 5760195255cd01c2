#pragma once
// A player's link to a room on a server, as the game sees it whatever carries it (a WebSocket of
// the desktop, the browser's): messages sent without waiting, those received taken when the game
// looks. The link says hello, joins, answers the server's pings, and after a silence connects
// again and takes its seat back by its token by itself.

#include <optional>
#include <string>

#include "net/protocol.h"

namespace quadrake {

class RoomLink {
public:
    RoomLink() = default;
    RoomLink(const RoomLink&) = delete;
    RoomLink& operator=(const RoomLink&) = delete;
    virtual ~RoomLink() = default;

    // Sends a message once the link is in its room (input and hashes given before wait for it).
    virtual void Send(const ClientMessage& message) = 0;
    // The next message from the server, without waiting; nullopt when none has come. Pings are
    // answered by the link and not given.
    virtual std::optional<ServerMessage> Receive() = 0;
    // Why the link ended for good (the server refused it or closed it for a fault); nullopt while
    // it is in the room or trying to get back to it.
    virtual std::optional<std::string> Ended() const = 0;
};

}  // namespace quadrake
