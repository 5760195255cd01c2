// Bytes on the wire of a network room: rooms of the server's own rules and referees played in one
// process, each with two human seats whose hands play scripts, a SHARP seat that the server plays
// and a spectator, every copy through a link that hands its messages to the server as its
// WebSocket connection would, pings each way every second included. The text of every message is
// counted each way; the WebSocket frame around it and the TCP/IPv4 headers of the segment that
// carries it are added as estimates (one frame a message, one segment a frame, no ACKs). Prints
// the table for BENCHMARKS.md.

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/usage.h"
#include "bench_machine.h"
#include "extras/player_kinds.h"
#include "net/link_stream.h"
#include "net/room_game.h"
#include "net/room_server.h"
#include "support/room_hand.h"
#include "websocket/token_digest.h"

namespace quadrake::bench {
namespace {

using Clock = std::chrono::steady_clock;

// A segment's TCP header with its timestamps (32 bytes) and the IPv4 header (20 bytes).
constexpr long kSegmentHeaderBytes = 52;

// The header of a WebSocket frame of this many payload bytes; a client's frames carry a 4-byte
// mask besides.
long FrameHeaderBytes(std::size_t payload, bool fromClient) {
    const long length = payload < 126 ? 2 : payload < 65536 ? 4 : 10;
    return length + (fromClient ? 4 : 0);
}

struct Count {
    long messages = 0;
    long payload = 0;
    long framed = 0;
    long wire = 0;

    void Add(std::size_t bytes, bool fromClient) {
        ++messages;
        payload += static_cast<long>(bytes);
        framed += static_cast<long>(bytes) + FrameHeaderBytes(bytes, fromClient);
        wire += static_cast<long>(bytes) + FrameHeaderBytes(bytes, fromClient) + kSegmentHeaderBytes;
    }
};

// The server's rules in this process, its clock the real one, ticked as the server program ticks.
class InProcessServer final : public Connections {
public:
    explicit InProcessServer(const std::filesystem::path& dir)
        : server_(
              dir.string(), Version(),
              [](const std::vector<std::string>& log) { return RefereeOfLog(log, ProgramDir()); },
              TokenSha256, *this) {
        ticks_ = std::thread([this] {
            while (!stop_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                const std::lock_guard lock(mutex_);
                server_.Tick(Now());
            }
        });
    }
    ~InProcessServer() override {
        stop_ = true;
        ticks_.join();
    }
    InProcessServer(const InProcessServer&) = delete;
    InProcessServer& operator=(const InProcessServer&) = delete;

    // Called by the rules, with the lock held.
    void Send(ConnectionId id, SharedText text) override {
        toClients.Add(text->size(), false);
        queues_[id].push_back(*text);
    }
    void Close(ConnectionId /*id*/) override {}

    ConnectionId Open() {
        const std::lock_guard lock(mutex_);
        ++last_;
        server_.Opened(last_, "192.0.2." + std::to_string(last_), Now());
        return last_;
    }
    void Receive(ConnectionId id, const std::string& text) {
        const std::lock_guard lock(mutex_);
        fromClients.Add(text.size(), true);
        server_.Received(id, text, Now());
    }
    std::optional<std::string> Take(ConnectionId id) {
        const std::lock_guard lock(mutex_);
        std::deque<std::string>& queue = queues_[id];
        if (queue.empty()) return std::nullopt;
        std::string text = std::move(queue.front());
        queue.pop_front();
        return text;
    }

    Count toClients;
    Count fromClients;

private:
    double Now() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

    std::mutex mutex_;
    RoomServer server_;
    std::map<ConnectionId, std::deque<std::string>> queues_;
    ConnectionId last_ = 0;
    Clock::time_point start_ = Clock::now();
    std::atomic<bool> stop_ = false;
    std::thread ticks_;
};

// A copy's link to the server in this process: hello and its request at once, pings answered, a
// ping of its own every second.
class InProcessLink final : public RoomLink {
public:
    InProcessLink(InProcessServer& server, const ClientMessage& request)
        : server_(server), id_(server.Open()) {
        Send(Hello{"quadrake", Version(), kProtocolVersion});
        Send(request);
    }
    void Send(const ClientMessage& message) override { server_.Receive(id_, MessageText(message)); }
    std::optional<ServerMessage> Receive() override {
        if (Clock::now() - lastPing_ >= std::chrono::seconds(1)) {
            Send(Ping{});
            lastPing_ = Clock::now();
        }
        while (const std::optional<std::string> text = server_.Take(id_)) {
            MessageRead<ServerMessage> read = ReadServerMessage(*text);
            if (!read.message) continue;
            if (std::holds_alternative<Ping>(*read.message)) {
                Send(Pong{});
                continue;
            }
            if (std::holds_alternative<Pong>(*read.message)) continue;
            if (const auto* closing = std::get_if<Closing>(&*read.message)) ended_ = closing->reason;
            return read.message;
        }
        return std::nullopt;
    }
    std::optional<std::string> Ended() const override { return ended_; }

private:
    InProcessServer& server_;
    ConnectionId id_;
    Clock::time_point lastPing_ = Clock::now();
    std::optional<std::string> ended_;
};

// The stream through the link, with the last turn the copy hashed kept.
class TurnCounting final : public RoomStream {
public:
    TurnCounting(RoomLink& link, std::vector<std::string> stream) : link_(link, std::move(stream)) {}
    Came Await(std::vector<std::string>& lines, double patienceSeconds) override {
        return link_.Await(lines, patienceSeconds);
    }
    bool Send(const std::vector<std::string>& lines) override { return link_.Send(lines); }
    void Hashed(int turn, std::uint64_t hash, std::string_view state) override {
        lastTurn = turn;
        link_.Hashed(turn, hash, state);
    }
    int lastTurn = 0;

private:
    LinkStream link_;
};

struct Copy {
    std::unique_ptr<RoomLink> link;
    SeatInRoom seat;
    std::thread thread;
};

// One room played to its end; the turns its battle had.
int PlayRoom(InProcessServer& server) {
    Create create;
    create.settings.numPlayers = 3;
    create.settings.playerType = {0, kHumanType, kHumanType, kSharpType, kHumanType};
    std::vector<std::unique_ptr<Copy>> copies;
    const auto seat = [&](const ClientMessage& request) -> Copy& {
        auto copy = std::make_unique<Copy>();
        copy->link = std::make_unique<InProcessLink>(server, request);
        copy->seat = AwaitSeat(*copy->link, 10);
        copies.push_back(std::move(copy));
        return *copies.back();
    };
    Copy& creator = seat(create);
    seat(Join{creator.seat.room, false, std::nullopt});
    seat(Join{creator.seat.room, true, std::nullopt});
    int turns = 0;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        Copy& copy = *copies[i];
        std::optional<Script> hand;
        if (copy.seat.seat > 0) hand = ParseScript(testing::ShootingHand(copy.seat.seat == 1), "hand");
        copy.thread = std::thread([&copy, hand, i, &turns]() mutable {
            TurnCounting stream(*copy.link, copy.seat.stream);
            PlaySeat(copy.seat, stream, std::move(hand), ProgramDir());
            if (i == 0) turns = stream.lastTurn;
        });
    }
    for (const auto& copy : copies) copy->thread.join();
    return turns;
}

void Print(const char* way, const Count& count, int turns, int battles) {
    std::printf("%-16s %9ld %10ld %10ld %10ld %8.0f %8.0f %8.0f %9.0f\n", way, count.messages, count.payload,
                count.framed, count.wire, static_cast<double>(count.payload) / turns,
                static_cast<double>(count.wire) / turns, static_cast<double>(count.payload) / battles,
                static_cast<double>(count.wire) / battles);
}

}  // namespace
}  // namespace quadrake::bench

int main(int argc, char** argv) {
    using namespace quadrake::bench;
    const int rooms = argc > 1 ? std::atoi(argv[1]) : 5;
    char folder[] = "/tmp/quadrake-wire-bytes-XXXXXX";
    if (::mkdtemp(folder) == nullptr) return 1;
    std::atomic<int> turns = 0;
    {
        InProcessServer server(folder);
        // The rooms at once, as a server holds them: each plays at the game's own pace.
        std::vector<std::thread> played;
        for (int room = 0; room < rooms; ++room)
            played.emplace_back([&server, &turns] { turns += PlayRoom(server); });
        for (std::thread& room : played) room.join();
        std::printf("%d rooms of one battle each (two humans, SHARP, a spectator), %d turns\n", rooms,
                    turns.load());
        std::printf("%-16s %9s %10s %10s %10s %8s %8s %8s %9s\n", "", "messages", "payload", "+websocket",
                    "+tcp/ipv4", "B/turn", "wire/trn", "B/battle", "wire/btl");
        Print("server to copies", server.toClients, turns, rooms);
        Print("copies to server", server.fromClients, turns, rooms);
        std::printf("(three copies a room: a copy's own share is a third of each)\n");
    }
    std::filesystem::remove_all(folder);
    return 0;
}
