// A server's address as players and the server's command line write it.

#include <gtest/gtest.h>

#include <string>

#include "net/server_address.h"

namespace quadrake {
namespace {

TEST(ServerAddress, ANameAnIPv4AddressOrAnIPv6AddressInBracketsWithItsPort) {
    struct Case {
        const char* text;
        const char* host;
        std::uint16_t port;
        const char* written;
        bool secure = false;
    };
    const Case cases[] = {
        {"127.0.0.1:7000", "127.0.0.1", 7000, "127.0.0.1:7000"},
        {"Games.Example-1.org:65535", "games.example-1.org", 65535, "games.example-1.org:65535"},
        {"localhost:0", "localhost", 0, "localhost:0"},
        {"[::1]:8000", "::1", 8000, "[::1]:8000"},
        {"[FE80::1:2]:1", "fe80::1:2", 1, "[fe80::1:2]:1"},
        {"ws://127.0.0.1:7000", "127.0.0.1", 7000, "127.0.0.1:7000"},
        {"wss://Games.Example.org:443", "games.example.org", 443, "wss://games.example.org:443", true},
        {"wss://[::1]:8000", "::1", 8000, "wss://[::1]:8000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ServerAddressRead read = ReadServerAddress(c.text);
        // The address is dereferenced below, so a refused text has to end the test here, with its
        // reason shown.
        ASSERT_TRUE(read.address) << read.problem;
        EXPECT_EQ(read.address->host, c.host);
        EXPECT_EQ(read.address->port, c.port);
        EXPECT_EQ(read.address->secure, c.secure);
        EXPECT_EQ(AddressText(*read.address), c.written);
    }
}

TEST(ServerAddress, AnythingElseIsRefusedWithWhy) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"127.0.0.1", "the port is missing"},
        {"127.0.0.1:", "the port is a number from 0 to 65535"},
        {"host:65536", "the port is a number from 0 to 65535"},
        {"host:+80", "the port is a number from 0 to 65535"},
        {"host:80 ", "the port is a number from 0 to 65535"},
        {":80", "the host is missing before the port"},
        {"::1:80", "an IPv6 address is written in brackets, as [::1]:PORT"},
        {"[::1:80", "an IPv6 address is written in brackets, as [::1]:PORT"},
        {"[]:80", "an IPv6 address is written in brackets, as [::1]:PORT"},
        {"[host]:80", "no IPv6 address between the brackets"},
        {"../etc:80", "a host is a name of letters, digits, hyphens and dots"},
        {"a/b:80", "a host is a name of letters, digits, hyphens and dots"},
        {"a b:80", "a host is a name of letters, digits, hyphens and dots"},
        {"-host:80", "a host's name starts and ends with a letter or a digit"},
        {"host.:80", "a host's name starts and ends with a letter or a digit"},
        {"a..b:80", "a host's name has no empty part between its dots"},
        {"wss://:80", "the host is missing before the port"},
        {"http://host:80", "only ws:// or wss:// comes before the host"},
        {"WSS://host:80", "only ws:// or wss:// comes before the host"},
        {"wss://ws://host:80", "only ws:// or wss:// comes before the host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ServerAddressRead read = ReadServerAddress(c.text);
        EXPECT_FALSE(read.address);
        EXPECT_EQ(read.problem, c.problem);
    }
    // The limit counts the host alone: 253 letters pass although the whole text, with ":80", is
    // 256 characters long. One letter more is refused.
    EXPECT_TRUE(ReadServerAddress(std::string(253, 'a') + ":80").address);
    EXPECT_EQ(ReadServerAddress(std::string(254, 'a') + ":80").problem,
              "the host's name is longer than 253 characters");
}

}  // namespace
}  // namespace quadrake
