#pragma once
// The desktop's link to a room: a WebSocket client on a thread of its own.

#include <cstdint>
#include <memory>
#include <string>

#include "net/room_link.h"

namespace quadrake {

// Connects to the server at host and port as the given version of the game and sends request (a
// create or a join) once welcomed; after a silence of 5 s, or a connection that broke, it connects
// again (waiting a quarter of a second, then twice as long each time, up to 4 s) and joins with
// its seat's token. secure: wss://, in TLS, the server's certificate checked against the system's
// trust store (SSL_CERT_FILE names another) and the host's name; one it cannot trust ends the
// link, saying why.
std::unique_ptr<RoomLink> ConnectToRoom(const std::string& host, std::uint16_t port,
                                        const std::string& version, const ClientMessage& request,
                                        bool secure = false);

}  // namespace quadrake
