/*
 * Splits an address into scheme, host and port, refusing bad text with a one-line problem, and
 * writes one back. Reading strips the scheme first, then cuts at the last colon, so the host is
 * checked apart from the port. AppendText order aside, what is written reads back as the same
 * address.
 */
#include "net/server_address.h"

#include <arpa/inet.h>

#include <netinet/in.h>
#include <cctype>
#include <charconv>

namespace quadrake {

namespace {

constexpr std::size_t kLongestHostName = 253;

bool IsNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.';
}

// Why host is no name nor IPv4 address of a server; empty when it is one.
std::string HostNameProblem(std::string_view host) {
    if (host.empty()) return "the host is missing before the port";
    if (host.size() > kLongestHostName) return "the host's name is longer than 253 characters";
    for (const char c : host) {
        // Comes before the general character check so that an IPv6 address without brackets gets
        // its own hint: "::1:8000" is cut into host "::1" and port "8000".
        if (c == ':') return "an IPv6 address is written in brackets, as [::1]:PORT";
        if (!IsNameCharacter(c)) return "a host is a name of letters, digits, hyphens and dots";
    }
    // front() and back() need the empty host to have been refused above.
    if (std::isalnum(static_cast<unsigned char>(host.front())) == 0 ||
        std::isalnum(static_cast<unsigned char>(host.back())) == 0) {
        return "a host's name starts and ends with a letter or a digit";
    }
    if (host.find("..") != std::string_view::npos) return "a host's name has no empty part between its dots";
    return "";
}

}  // namespace

ServerAddressRead ReadServerAddress(std::string_view text) {
    ServerAddress address;
    if (text.starts_with("wss://")) {
        address.secure = true;
        text.remove_prefix(6);
    } else if (text.starts_with("ws://")) {
        text.remove_prefix(5);
    }
    if (text.find("://") != std::string_view::npos)
        return {std::nullopt, "only ws:// or wss:// comes before the host"};
    // The last colon, since an IPv6 host has its own: "[::1]:8000" gives "[::1]" and "8000".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return {std::nullopt, "the port is missing"};
    std::string_view host = text.substr(0, colon);
    if (!host.empty() && host.front() == '[') {
        // Fewer than three characters can't hold anything between two brackets.
        if (host.size() < 3 || host.back() != ']')
            return {std::nullopt, "an IPv6 address is written in brackets, as [::1]:PORT"};
        host = host.substr(1, host.size() - 2);
        in6_addr parsed{};
        if (::inet_pton(AF_INET6, std::string(host).c_str(), &parsed) != 1)
            return {std::nullopt, "no IPv6 address between the brackets"};
    } else if (const std::string problem = HostNameProblem(host); !problem.empty()) {
        return {std::nullopt, problem};
    }
    // Lower case makes "Host:80" and "host:80" the same address, and so the same RoomKey.
    for (const char c : host) address.host += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    unsigned port = 0;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, port);
    // end != last refuses trailing text such as "80x". The port is parsed into a wider type so
    // that 70000 is refused here; cast to 16 bits it would become 4464.
    if (first == last || error != std::errc{} || end != last || port > 65535)
        return {std::nullopt, "the port is a number from 0 to 65535"};
    address.port = static_cast<std::uint16_t>(port);
    return {address, ""};
}

std::string AddressText(const ServerAddress& address) {
    // Only an IPv6 host can hold a colon, as ReadServerAddress refuses one in a name.
    const bool v6 = address.host.find(':') != std::string::npos;
    return (address.secure ? "wss://" : "") + (v6 ? "[" + address.host + "]" : address.host) + ":" +
           std::to_string(address.port);
}

}  // namespace quadrake
