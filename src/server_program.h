#pragma once
// quadrake-server: its command line and its run, the rooms' server on a WebSocket listener until
// SIGTERM or SIGINT, with every room's log complete on the disk at its end.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "net/room_server.h"
#include "websocket/websocket_server.h"

namespace quadrake {

struct ServerOptions {
    std::string host;
    std::uint16_t port = 0;
    std::string roomsDir;
    std::optional<TlsFiles> tls;
};

// What the command line asks: to serve with these options, or the status to end with at once
// (after --help, --version, or an error of the command line, each told on out or err).
struct ServerCommand {
    std::optional<ServerOptions> options;
    int status = 0;
};
ServerCommand ReadServerCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// Serves the rooms in options.roomsDir, refereed by what referees makes, until stopped; the line
// "quadrake-server: listening on ws://HOST:PORT" on out once it listens. The exit status: 1 after
// one line on err when it cannot start (the address taken, the folder not one, a bad certificate).
int RunServer(const ServerOptions& options, const RefereeFactory& referees, const RoomLimits& limits,
              std::ostream& out, std::ostream& err);

}  // namespace quadrake
