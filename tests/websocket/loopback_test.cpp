// The server and its clients on the loopback addresses: real WebSocket connections through the
// server program's own listener, rooms refereed by a table.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include "server_program.h"
#include "support/scratch_dir.h"
#include "support/table_referee.h"
#include "websocket/room_client.h"
#include "websocket/server_process.h"
#include "websocket/token_digest.h"

namespace quadrake {
namespace {

using namespace std::chrono_literals;

// Runs a real room server and real client links in one test program and checks what players see:
// input passed on, faulty connections closed with a reason, stuck handshakes dropped, and rooms
// kept across a restart. Most tests host the server on a thread of their own; the restart test
// uses a separate process, so that it can be killed. A client's messages pile up in a list as the
// test polls, and the tests wait on conditions over that list instead of on fixed replies.
// Expected lines come from the table referee, whose played input can be read directly when the
// server runs in the same process.
const std::string kVersion = "1.0.2";

// What a link has received so far, taken as it comes.
struct Received {
    std::vector<ServerMessage> messages;

    // Takes messages until the link has none waiting, so one call may add several or nothing. They
    // are appended in order of arrival, and earlier ones stay until the whole struct is replaced.
    void From(RoomLink& link) {
        while (std::optional<ServerMessage> message = link.Receive()) messages.push_back(std::move(*message));
    }
    template <typename Message>
    std::vector<Message> All() const {
        std::vector<Message> found;
        for (const ServerMessage& message : messages) {
            if (const auto* m = std::get_if<Message>(&message)) found.push_back(*m);
        }
        return found;
    }
    // Joins the lines of the Stream messages into one list, so a test need not care how the server
    // grouped them. Lines that came in a Log are not included.
    std::vector<std::string> Streamed() const {
        std::vector<std::string> lines;
        for (const Stream& stream : All<Stream>())
            lines.insert(lines.end(), stream.lines.begin(), stream.lines.end());
        return lines;
    }
};

// A link and what it received.
struct Player {
    // Sole owner of the link, so a Player can be moved but not copied; Await therefore takes
    // pointers.
    std::unique_ptr<RoomLink> link;
    Received received;
};

// Polls the players until done holds, for at most 10 s; whether it came to hold.
bool Await(std::vector<Player*> players, const std::function<bool()>& done) {
    // 2000 rounds of 5 ms make the 10 s. The condition is tested after the links are polled, so it
    // sees what this round brought. A player left out of the list keeps its old messages, and a
    // condition on it would not change.
    for (int i = 0; i < 2000; ++i) {
        for (Player* player : players) player->received.From(*player->link);
        if (done()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// The server program on its own thread, on a loopback address and a port the system picks.
class ServerThread {
public:
    ServerThread(const std::string& host, const std::string& dir, testing::TableReferees& referees)
        : server_(WebSocketServer::Listen(host, 0, std::nullopt)),
          rooms_(dir, kVersion, referees.Factory(), TokenSha256, *server_, RoomLimits{}) {
        // Started in the body, once the listener and the rooms both exist, since the new thread
        // uses them at once.
        thread_ = std::thread([this] { server_->Run(rooms_); });
    }
    ~ServerThread() {
        // Stop comes before join, which waits for Run to return. Both happen before the members
        // are destroyed, so the thread never works on a dead server or room table.
        server_->Stop();
        thread_.join();
    }
    std::uint16_t Port() const { return server_->Port(); }

private:
    // Declared before the rooms, which are built with a reference to it and must be destroyed
    // first.
    std::unique_ptr<WebSocketServer> server_;
    RoomServer rooms_;
    std::thread thread_;
};

class LoopbackTest : public ::testing::TestWithParam<std::string> {
protected:
    LoopbackTest() : dir_("loopback"), server_(GetParam(), dir_.Path().string(), referees_) {}

    Player Connect(const ClientMessage& request, const std::string& version = kVersion) {
        return Player{ConnectToRoom(GetParam(), server_.Port(), version, request), {}};
    }
    // The creator of a room, seated, and the room's code.
    Player Creator(std::string& room) {
        Player creator = Connect(Create{});
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // The next line therefore checks for an empty list again before indexing it.
        EXPECT_TRUE(Await({&creator}, [&] { return !creator.received.All<Seated>().empty(); }));
        room = creator.received.All<Seated>().empty() ? "" : creator.received.All<Seated>()[0].room;
        return creator;
    }
    Player Joiner(const std::string& room, bool spectator) {
        Player player = Connect(Join{room, spectator, std::nullopt});
        // Waits for the log, not just the seat. Callers read Seated right afterwards, so they rely
        // on it arriving no later than the log.
        EXPECT_TRUE(Await({&player}, [&] { return !player.received.All<Log>().empty(); }));
        return player;
    }

    // The server is declared last because it is built from the directory and the referees. It is
    // destroyed first, so its thread has ended before either of them goes.
    testing::ScratchDir dir_;
    testing::TableReferees referees_;
    ServerThread server_;
};

TEST_P(LoopbackTest, TheLeadsInputReachesEveryoneElseInTheRoom) {
    std::string room;
    Player creator = Creator(room);
    ASSERT_TRUE(IsRoomCode(room));
    Player second = Joiner(room, false);
    Player spectator = Joiner(room, true);
    EXPECT_EQ(second.received.All<Seated>().at(0).seat, 2);
    EXPECT_EQ(spectator.received.All<Seated>().at(0).seat, 0);
    // Seat 1 leads from the room's start: its log ends with the server's mark.
    EXPECT_EQ(second.received.All<Log>().at(0).lines.back(), "lead 1");
    creator.link->Send(InputLines{{"mouse 5 6", "wait 50"}});
    const std::vector<std::string> sent = {"mouse 5 6", "wait 50"};
    // The lists must match exactly: a repeated or extra line would keep the condition false until
    // the wait runs out.
    EXPECT_TRUE(Await({&creator, &second, &spectator}, [&] {
        return second.received.Streamed() == sent && spectator.received.Streamed() == sent;
    }));
    creator.link->Send(InputLines{{"press"}});
    // With this referee "press" passes the lead to seat 2. The mark is awaited before the second
    // player sends, since input from a seat that does not lead closes the connection.
    EXPECT_TRUE(Await({&creator, &second}, [&] {
        return !creator.received.Streamed().empty() && creator.received.Streamed().back() == "lead 2";
    }));
    second.link->Send(InputLines{{"key a"}});
    EXPECT_TRUE(Await({&creator}, [&] { return creator.received.Streamed().back() == "key a"; }));
    // The "lead" marks are missing here: they are the server's own lines in the stream, not input
    // the referee played.
    EXPECT_EQ(referees_.last->Played(), (std::vector<std::string>{"mouse 5 6", "wait 50", "press", "key a"}));
    EXPECT_FALSE(creator.link->Ended());
}

// This process's sockets whose peer is the given port: the links' connections to the server.
std::vector<int> SocketsTo(std::uint16_t port) {
    std::vector<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        // Fails for descriptors that are not connected sockets, such as plain files or the
        // listening socket, and these are skipped.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) continue;
        // The port is read through the structure of the peer's address family, as the suite also
        // runs over IPv6.
        const in_port_t peerPort = peer.ss_family == AF_INET6
                                       ? reinterpret_cast<sockaddr_in6&>(peer).sin6_port
                                       : reinterpret_cast<sockaddr_in&>(peer).sin_port;
        // The server's end of the connection is in this process too, but its peer is the client's
        // port, so only the client's end matches.
        if (ntohs(peerPort) == port) found.push_back(fd);
    }
    return found;
}

TEST_P(LoopbackTest, TheLinkSendsEachBatchAtOnceNotHeldForTheLastOnesAcknowledgement) {
    std::string room;
    Player creator = Creator(room);
    const std::vector<int> sockets = SocketsTo(server_.Port());
    ASSERT_EQ(sockets.size(), 1u);
    int noDelay = 0;
    socklen_t length = sizeof noDelay;
    // Reads the socket option instead of measuring delays. Without TCP_NODELAY, TCP may hold back
    // a small batch until the one before it is acknowledged.
    ASSERT_EQ(getsockopt(sockets[0], IPPROTO_TCP, TCP_NODELAY, &noDelay, &length), 0);
    EXPECT_NE(noDelay, 0);
}

TEST_P(LoopbackTest, AConnectionAtFaultIsClosedWithWhyAndTheRoomGoesOn) {
    struct Case {
        std::string name;
        std::function<void(RoomLink&)> fault;
        std::string reason;
    };
    // The second case is also sent out of turn, yet the malformed line is the reason expected, so
    // the lines must be checked before the turn. That reason quotes just the first word of the
    // line, not the path.
    const std::vector<Case> cases = {
        {"out of turn", [](RoomLink& link) { link.Send(InputLines{{"mouse 1 1"}}); },
         "out of turn: seat 2 sent input while seat 1 leads"},
        {"a line naming a file", [](RoomLink& link) { link.Send(InputLines{{"screenshot /tmp/x.png"}}); },
         "a malformed message: input: line 1: not a line of the stream: \"screenshot\""},
        {"too many messages",
         [](RoomLink& link) {
             // At 40 a second, 200 messages would take 5 s; sent in a tight loop they go well over
             // the limit.
             for (int i = 0; i < 200; ++i) link.Send(Ping{});
         },
         "more than 40 messages a second"},
    };
    std::string room;
    Player creator = Creator(room);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player faulty = Joiner(room, false);
        c.fault(*faulty.link);
        EXPECT_TRUE(Await({&faulty}, [&] { return faulty.link->Ended().has_value(); }));
        EXPECT_EQ(faulty.link->Ended().value_or(""), c.reason);
        // The room has lost nothing, and its lead goes on.
        EXPECT_TRUE(referees_.last->Played().empty());
    }
    creator.link->Send(InputLines{{"wait 1"}});
    // Exactly one line played shows both that the creator still leads and that none of the faulty
    // input reached the referee.
    EXPECT_TRUE(Await({&creator}, [&] { return referees_.last->Played().size() == 1; }));
    EXPECT_FALSE(creator.link->Ended());
}

TEST_P(LoopbackTest, AnotherVersionIsRefusedNamingBoth) {
    Player old = Connect(Create{}, "0.9");
    EXPECT_TRUE(Await({&old}, [&] { return old.link->Ended().has_value(); }));
    EXPECT_EQ(old.link->Ended().value_or(""),
              "this server plays quadrake 1.0.2 (protocol 1); yours is 0.9 (protocol 1)");
    // The refusal also arrives as a message of its own, besides the reason the link ends with.
    EXPECT_EQ(old.received.All<Refused>().size(), 1u);
}

// A connection to the port on 127.0.0.1 that sends the bytes given and reads whatever comes,
// never answering; whether the server ended it within 10 s.
bool EndedByTheServer(std::uint16_t port, const std::string& bytes) {
    // A bare socket instead of a RoomLink, so that nothing answers the server's handshakes on the
    // client's behalf.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ended = false;
    // A failed connect or a partial send skips the reading and returns false, so it fails the test
    // instead of passing for a close. MSG_NOSIGNAL turns a broken pipe into an error, not a signal
    // that kills the process.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
        // Each read waits at most 100000 microseconds, 0.1 s, so 100 silent reads add up to the 10
        // s.
        const timeval wait{0, 100000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char buffer[4096];
        for (int i = 0; i < 100 && !ended; ++i) {
            const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            // Zero bytes is an orderly close, and an error such as a reset also counts as ended.
            // EAGAIN or EWOULDBLOCK only means that this read timed out, so the loop goes on.
            ended = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        }
    }
    close(fd);
    return ended;
}

TEST(HandshakeTimeTest, AClientStuckInAHandshakeIsLetGo) {
    testing::ScratchDir dir("handshake-time");
    testing::TableReferees referees;
    ServerThread server("127.0.0.1", dir.Path().string(), referees);
    const std::string upgrade =
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    // A first message that is no hello, in a masked frame: the server closes the WebSocket, and
    // the client never answers its closing frame.
    const std::string notHello = R"({"type":"ping"})";
    // 0x81 marks a final text frame. The second byte is the mask bit plus the length: 15 bytes of
    // payload give 0x8F. This short form holds lengths up to 125; a longer message would need
    // another header. The four mask bytes follow.
    const std::string frame =
        std::string{'\x81', static_cast<char>(0x80 | notHello.size()), 0, 0, 0, 0} + notHello;
    const struct {
        std::string name;
        std::string bytes;
    } cases[] = {
        {"the opening handshake never ends", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n"},
        {"the closing handshake is never answered", upgrade + frame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(EndedByTheServer(server.Port(), c.bytes));
    }
}

// Runs the LoopbackTest cases once per address. The names are spelled out because test names may
// not contain dots or colons.
INSTANTIATE_TEST_SUITE_P(Addresses, LoopbackTest, ::testing::Values("127.0.0.1", "::1"),
                         [](const auto& info) { return info.param == "::1" ? "IPv6" : "IPv4"; });

// The server program in a process of its own, on the port given (0: one the system picks).
std::unique_ptr<testing::ServerProcess> ServerOn(const std::string& dir, std::uint16_t port,
                                                 testing::TableReferees& referees) {
    return std::make_unique<testing::ServerProcess>([&] {
        const ServerOptions options{"127.0.0.1", port, dir, std::nullopt};
        return RunServer(options, referees.Factory(), RoomLimits{}, std::cout, std::cerr);
    });
}

TEST(ServerRestartTest, AServerKilledAndStartedAgainHasItsRoomsAndThePlayersTheirSeats) {
    testing::ScratchDir dir("restart");
    testing::TableReferees referees;
    auto server = ServerOn(dir.Path().string(), 0, referees);
    // Kept so that the second server can listen on the same port, where the links will look for
    // it.
    const std::uint16_t port = server->Port();
    Player creator{ConnectToRoom("127.0.0.1", port, kVersion, Create{}), {}};
    ASSERT_TRUE(Await({&creator}, [&] { return !creator.received.All<Seated>().empty(); }));
    const std::string room = creator.received.All<Seated>()[0].room;
    Player second{ConnectToRoom("127.0.0.1", port, kVersion, Join{room, false, std::nullopt}), {}};
    Player spectator{ConnectToRoom("127.0.0.1", port, kVersion, Join{room, true, std::nullopt}), {}};
    ASSERT_TRUE(Await({&second, &spectator}, [&] {
        return !second.received.All<Log>().empty() && !spectator.received.All<Log>().empty();
    }));
    creator.link->Send(InputLines{{"mouse 3 4", "wait 20"}});
    // Once the spectator has both lines, the server has certainly taken them. SIGKILL leaves it no
    // chance to save anything on the way out, so the room must be restored from what was already
    // stored.
    ASSERT_TRUE(
        Await({&creator, &second, &spectator}, [&] { return spectator.received.Streamed().size() == 2; }));
    const int status = server->Kill(SIGKILL);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Emptied so that the later waits and checks see only what arrives after this point, not the
    // first seats and logs.
    for (Player* player : {&creator, &second, &spectator}) player->received = Received();
    // Input given while the link is gone, once it has seen its connection broken, is dropped: the
    // log it gets on taking its seat again says what the server took.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    creator.link->Send(InputLines{{"mouse 9 9"}});

    server = ServerOn(dir.Path().string(), port, referees);
    // Each link finds the server again by itself and is seated where it was, with the log so far.
    ASSERT_TRUE(Await({&creator, &second, &spectator}, [&] {
        return !creator.received.All<Log>().empty() && !second.received.All<Log>().empty() &&
               !spectator.received.All<Log>().empty();
    }));
    EXPECT_EQ(creator.received.All<Seated>().at(0).seat, 1);
    EXPECT_EQ(second.received.All<Seated>().at(0).seat, 2);
    EXPECT_EQ(spectator.received.All<Seated>().at(0).seat, 0);
    const std::vector<std::string> log = second.received.All<Log>().at(0).lines;
    // Guards the step back of three from the end, which would leave the vector if the log were
    // shorter.
    ASSERT_GE(log.size(), 3u);
    // The log ends with the two lines sent before the kill, so "mouse 9 9", sent while the server
    // was down, was not taken.
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
              (std::vector<std::string>{"lead 1", "mouse 3 4", "wait 20"}));
    creator.link->Send(InputLines{{"press"}});
    EXPECT_TRUE(Await({&creator, &second, &spectator}, [&] {
        const auto lines = spectator.received.Streamed();
        // An exact match again, so a late "mouse 9 9" would fail it. The lead passing to seat 2
        // shows that the restored room still knew seat 1 was leading.
        return lines == std::vector<std::string>{"press", "lead 2"};
    }));
    EXPECT_FALSE(second.link->Ended());
    // Kill gives the wait status: 0 means the server caught SIGTERM and exited with code 0, while
    // death by the signal would give another value.
    EXPECT_EQ(server->Kill(SIGTERM), 0);
}

}  // namespace
}  // namespace quadrake
