#pragma once
// A server's address as a player or the server's command line writes it: HOST:PORT, an IPv6
// address in brackets ([::1]:8000), after ws:// or wss:// (a server with a certificate). The host is checked before it goes anywhere (a seat's token
// is kept in a file named after it), so that only a name or an address passes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quadrake {

struct ServerAddress {
    std::string host;  // a name or an IPv4 address in lower case, or an IPv6 address without brackets
    std::uint16_t port = 0;
    bool secure = false;  // wss://: in TLS, the server's certificate checked
};

// What reading an address gave: the address, or why the text is none (one line).
struct ServerAddressRead {
    std::optional<ServerAddress> address;
    std::string problem;
};

// Reads [ws://|wss://]HOST:PORT with PORT from 0 to 65535 (0 only where the server listens: the
// system picks one). HOST is a name of letters, digits, hyphens and dots, or an IPv6 address in
// brackets.
ServerAddressRead ReadServerAddress(std::string_view text);

// The address written as it is read: HOST:PORT, [HOST]:PORT for IPv6, after wss:// when secure.
std::string AddressText(const ServerAddress& address);

}  // namespace quadrake
