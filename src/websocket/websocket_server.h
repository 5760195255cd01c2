#pragma once
// The server's WebSocket side: listens on an address, carries the rooms' messages over every
// connection (ws://, or wss:// with a certificate), one thread for them all, and stops on SIGTERM
// or SIGINT.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "net/room_server.h"

namespace quadrake {

// The server cannot listen: the address is taken, not this machine's, or the certificate is bad.
class ListenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The certificate chain and its private key of a wss:// server, PEM files.
struct TlsFiles {
    std::string certificate;
    std::string key;
};

class WebSocketServer : public Connections {
public:
    // Listens on host (an address or a name of this machine) and port (0: one the system picks).
    static std::unique_ptr<WebSocketServer> Listen(const std::string& host, std::uint16_t port,
                                                   const std::optional<TlsFiles>& tls);
    // The port it listens on.
    virtual std::uint16_t Port() const = 0;
    // Carries the rooms' messages until Stop, SIGTERM or SIGINT; rooms is told of every connection.
    virtual void Run(RoomServer& rooms) = 0;
    // Ends Run, from any thread.
    virtual void Stop() = 0;
};

}  // namespace quadrake
