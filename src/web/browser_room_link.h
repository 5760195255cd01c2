#pragma once
// The browser's link to a room: the page's own WebSocket, its events taken while the page runs,
// that is while the game waits.

#include <cstdint>
#include <memory>
#include <string>

#include "net/room_link.h"
#include "net/server_address.h"

namespace quadrake {

// Connects to the server (ws://, or wss:// when its address says so: a page that came over https
// reaches only wss://) as the given version of the game and sends request (a create or a join)
// once welcomed; after a silence of 5 s, or a connection that broke,
// it connects again (waiting a quarter of a second, then twice as long each time, up to 4 s) and
// joins with its seat's token. The desktop's link does the same.
std::unique_ptr<RoomLink> ConnectPageToRoom(const ServerAddress& server, const std::string& version,
                                            const ClientMessage& request);

}  // namespace quadrake
