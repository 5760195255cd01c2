// The server under the load of many rooms, on loopback: rooms of four seats, each room's lead
// sending a batch of input every 50 ms as the game does while its player aims, the other three
// seats receiving, every seat pinging the server each second as a player's link does. The server
// is a process of its own on the machine's last core, its rooms refereed by a table (the room's
// game is not measured here); the clients are a few threads on the other cores, each holding its
// share of the rooms' connections on one event loop. The figures: the delay from the lead's send
// to each other seat's receipt, median and 99th percentile, first for one room alone (the
// reference: the way through the network and the clients' loops without the load) and then for
// each count of rooms, for BENCHMARKS.md:
//
//     quadrake_server_load [--namespaces|--namespaces-both] [SECONDS [ROOMS...]]
//                                                                   (20 s, 250 500 1000 rooms)
//
// With --namespaces (as root) the server and the clients are in two network namespaces of their
// own joined by a veth pair, in place of loopback: what the clients receive is worked on by their
// own cores, what the server receives as on loopback by the sender's. With --namespaces-both the
// server's core works on what the server receives, as a machine of one core would.

// Boost 1.74's Asio uses std::exchange without including <utility> under GCC 12.
#include <utility>

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "namespace_pair.h"
#include "net/protocol.h"
#include "net/room_server.h"
#include "support/scratch_dir.h"
#include "support/table_referee.h"
#include "websocket/token_digest.h"
#include "websocket/websocket_server.h"

namespace {

using namespace quadrake;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ws = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

const std::string kVersion = "load";
// The lockstep engine sends its lines every 50 ms of the game's clock.
constexpr auto kBatchPeriod = std::chrono::milliseconds(50);
constexpr auto kWarmUp = std::chrono::seconds(2);
constexpr auto kDrain = std::chrono::seconds(1);
constexpr int kClientLoops = 4;
// A player's link pings the server every second.
constexpr int kBatchesPerPing = 20;

// The clock every send's stamp is counted from, shared by every loop of the clients.
const Clock::time_point kOrigin = Clock::now();

long long MicrosecondsSinceOrigin(Clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::microseconds>(at - kOrigin).count();
}

double Percentile(std::vector<double>& values, double share) {
    if (values.empty()) return 0;
    const auto at =
        values.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// The processor time a process has had, in seconds, from /proc.
double ProcessCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

unsigned ServerCore() { return std::thread::hardware_concurrency() - 1; }

// The time a process has waited for a core while it could run, in seconds, from /proc.
double ProcessWaitSeconds(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double running = 0;
    double waiting = 0;
    schedstat >> running >> waiting;
    return waiting * 1e-9;
}

// The two namespaces when the clients are across a veth pair from the server; else loopback.
std::optional<bench::NamespacePair> namespaces;

std::string ServerAddress() { return namespaces ? bench::NamespacePair::kServerAddress : "127.0.0.1"; }

// The server in a process of its own on the machine's last core; its pid, and its port in port.
pid_t StartServer(const std::string& dir, int rooms, std::uint16_t& port) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) std::exit(1);
    const pid_t pid = fork();
    if (pid == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(ServerCore(), &one);
        sched_setaffinity(0, sizeof one, &one);
        if (namespaces) namespaces->EnterServer();
        testing::TableReferees referees;
        referees.leads = {1};
        referees.linesPerTurn = 1u << 30;  // one turn of seat 1 the whole time
        RoomLimits limits;
        limits.rooms = limits.roomsPerAddress = rooms;
        limits.connectionsPerAddress = 4 * rooms + 16;
        auto server = WebSocketServer::Listen(ServerAddress(), 0, std::nullopt);
        RoomServer roomServer(dir, kVersion, referees.Factory(), TokenSha256, *server, limits);
        const std::uint16_t listening = server->Port();
        if (write(pipeEnds[1], &listening, sizeof listening) != sizeof listening) std::_Exit(1);
        server->Run(roomServer);
        std::_Exit(0);
    }
    close(pipeEnds[1]);
    if (read(pipeEnds[0], &port, sizeof port) != sizeof port) std::exit(1);
    close(pipeEnds[0]);
    return pid;
}

// The measured window, the same for every loop: sends stamped in it are counted.
struct Window {
    long long fromUs = 0;
    long long untilUs = 0;
    bool Holds(long long us) const { return us >= fromUs && us < untilUs; }
};

// The shared tally of the rooms being made, and the first failure of any connection.
struct Tally {
    std::atomic<int> readyRooms{0};
    std::mutex mutex;
    std::string failure;
    void Fail(const std::string& why) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (failure.empty()) failure = why;
    }
};

// One event loop of the clients and the rooms it holds, all four seats of each.
class ClientLoop {
public:
    ClientLoop(std::uint16_t port, Tally& tally)
        : endpoint_(asio::ip::make_address(ServerAddress()), port), tally_(tally) {}

    void AddRoom() { rooms_.push_back(std::make_unique<Room>(io_)); }
    // Makes the rooms one after another, as a server sees rooms made, not thousands at the same
    // moment: a room's lead connects, then its other seats once the room is made, then the next.
    void Start() {
        if (!rooms_.empty()) asio::post(io_, [this] { Open(*rooms_.front(), 0); });
        thread_ = std::thread([this] { io_.run(); });
    }
    // Every lead sends a batch each period from first (spread over the period), within window.
    void Lead(Clock::time_point first, Window window, std::size_t index, std::size_t count) {
        asio::post(io_, [this, first, window, index, count] {
            window_ = window;
            for (std::size_t r = 0; r < rooms_.size(); ++r) {
                Room& room = *rooms_[r];
                room.timer.expires_at(first + kBatchPeriod * (index + r * kClientLoops) / count);
                // Each room's seats ping at a moment of their own in the second, as players' links
                // started at different moments do.
                room.batches = static_cast<int>((index + r * kClientLoops) % kBatchesPerPing);
                Batch(room);
            }
        });
    }
    void Stop() {
        io_.stop();
        thread_.join();
    }
    std::vector<double>& Delays() { return delays_; }
    long long Expected() const { return expected_; }

private:
    struct Seat {
        explicit Seat(asio::io_context& io) : socket(io) {}
        ws::stream<beast::tcp_stream> socket;
        beast::flat_buffer buffer;
        std::deque<std::string> queue;
    };
    struct Room {
        explicit Room(asio::io_context& io) : timer(io) {}
        std::array<std::unique_ptr<Seat>, 4> seats;
        std::string code;
        int joined = 0;
        int batches = 0;
        asio::steady_timer timer;
    };

    void Open(Room& room, int index) {
        room.seats[index] = std::make_unique<Seat>(io_);
        Seat& seat = *room.seats[index];
        seat.socket.read_message_max(kLongestLogMessageBytes);
        beast::get_lowest_layer(seat.socket)
            .async_connect(endpoint_, [this, &room, &seat, index](beast::error_code error) {
                if (error) return tally_.Fail("connect: " + error.message());
                beast::get_lowest_layer(seat.socket).socket().set_option(tcp::no_delay(true), error);
                seat.socket.async_handshake(
                    "127.0.0.1", "/", [this, &room, &seat, index](beast::error_code error) {
                        if (error) return tally_.Fail("handshake: " + error.message());
                        seat.socket.text(true);
                        Write(seat,
                              MessageText(ClientMessage(Hello{"quadrake", kVersion, kProtocolVersion})));
                        Read(room, seat, index);
                    });
            });
    }

    void Read(Room& room, Seat& seat, int index) {
        seat.socket.async_read(
            seat.buffer, [this, &room, &seat, index](beast::error_code error, std::size_t) {
                const long long receivedUs = MicrosecondsSinceOrigin(Clock::now());
                if (error) return tally_.Fail("read: " + error.message());
                const auto data = seat.buffer.cdata();
                Take(room, seat, index, std::string_view(static_cast<const char*>(data.data()), data.size()),
                     receivedUs);
                seat.buffer.consume(seat.buffer.size());
                Read(room, seat, index);
            });
    }

    void Take(Room& room, Seat& seat, int index, std::string_view text, long long receivedUs) {
        MessageRead<ServerMessage> read = ReadServerMessage(text);
        if (!read.message) return tally_.Fail("the server sent a malformed message: " + read.refused);
        const ServerMessage& message = *read.message;
        if (std::holds_alternative<Ping>(message)) {
            Write(seat, MessageText(ClientMessage(Pong{})));
        } else if (std::holds_alternative<Welcome>(message)) {
            Write(seat, MessageText(index == 0 ? ClientMessage(Create{})
                                               : ClientMessage(Join{room.code, false, std::nullopt})));
        } else if (const auto* seated = std::get_if<Seated>(&message); seated && index == 0) {
            room.code = seated->room;
            for (int other = 1; other < 4; ++other) Open(room, other);
        } else if (std::holds_alternative<Log>(message) && index > 0) {
            if (++room.joined < 3) return;
            ++tally_.readyRooms;
            if (++made_ < rooms_.size()) Open(*rooms_[made_], 0);
        } else if (const auto* stream = std::get_if<Stream>(&message); stream && index > 0) {
            for (const std::string& line : stream->lines) {
                if (!line.starts_with("mouse ")) continue;
                const long long sentUs = std::stoll(line.substr(6));
                if (window_.Holds(sentUs)) delays_.push_back(static_cast<double>(receivedUs - sentUs) * 1e-3);
            }
        } else if (const auto* refused = std::get_if<Refused>(&message)) {
            tally_.Fail("refused: " + refused->reason);
        } else if (const auto* closing = std::get_if<Closing>(&message)) {
            tally_.Fail("closed: " + closing->reason);
        }
    }

    // The lead's batch: where the mouse went, stamped with the moment it is sent, and the 50 ms.
    void Batch(Room& room) {
        room.timer.async_wait([this, &room](beast::error_code error) {
            if (error) return;
            const long long sentUs = MicrosecondsSinceOrigin(Clock::now());
            if (sentUs >= window_.untilUs) return;
            if (window_.Holds(sentUs)) expected_ += 3;
            Write(*room.seats[0], MessageText(ClientMessage(
                                      InputLines{{"mouse " + std::to_string(sentUs) + " 0", "wait 50"}})));
            if (++room.batches % kBatchesPerPing == 0) {
                for (auto& seat : room.seats) Write(*seat, MessageText(ClientMessage(Ping{})));
            }
            room.timer.expires_at(room.timer.expiry() + kBatchPeriod);
            Batch(room);
        });
    }

    void Write(Seat& seat, std::string text) {
        seat.queue.push_back(std::move(text));
        if (seat.queue.size() == 1) WriteFront(seat);
    }
    void WriteFront(Seat& seat) {
        seat.socket.async_write(asio::buffer(seat.queue.front()),
                                [this, &seat](beast::error_code error, std::size_t) {
                                    if (error) return tally_.Fail("write: " + error.message());
                                    seat.queue.pop_front();
                                    if (!seat.queue.empty()) WriteFront(seat);
                                });
    }

    asio::io_context io_;
    tcp::endpoint endpoint_;
    Tally& tally_;
    std::vector<std::unique_ptr<Room>> rooms_;
    std::size_t made_ = 0;
    Window window_;
    std::vector<double> delays_;
    long long expected_ = 0;
    std::thread thread_;
};

struct Figures {
    double medianMs = 0;
    double p99Ms = 0;
    std::size_t samples = 0;
    long long expected = 0;
    double serverCpu = 0;     // of the core it had, over the measured time
    double serverWaited = 0;  // the share of that time it could run but waited for its core
    double clientsCpu = 0;    // of one core, all the clients' loops together
};

double OwnCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

Figures Measure(int rooms, std::chrono::seconds seconds) {
    testing::ScratchDir dir("server-load-" + std::to_string(rooms));
    std::uint16_t port = 0;
    const pid_t server = StartServer(dir.Path().string(), rooms, port);
    Tally tally;
    std::vector<std::unique_ptr<ClientLoop>> loops;
    loops.reserve(kClientLoops);
    for (int l = 0; l < kClientLoops; ++l) loops.push_back(std::make_unique<ClientLoop>(port, tally));
    for (int r = 0; r < rooms; ++r) loops[r % kClientLoops]->AddRoom();
    for (auto& loop : loops) loop->Start();
    const auto stopAll = [&] {
        for (auto& loop : loops) loop->Stop();
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    };
    const auto failed = [&] {
        const std::lock_guard<std::mutex> lock(tally.mutex);
        return tally.failure;
    };
    for (int i = 0; i < 6000 && tally.readyRooms < rooms && failed().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (tally.readyRooms < rooms || !failed().empty()) {
        std::fprintf(stderr, "quadrake_server_load: %d of %d rooms made in a minute%s%s\n",
                     tally.readyRooms.load(), rooms, failed().empty() ? "" : ": ", failed().c_str());
        stopAll();
        std::exit(1);
    }

    const Clock::time_point first = Clock::now() + std::chrono::milliseconds(100);
    const Clock::time_point from = first + kWarmUp;
    const Window window{MicrosecondsSinceOrigin(from), MicrosecondsSinceOrigin(from + seconds)};
    for (std::size_t l = 0; l < loops.size(); ++l)
        loops[l]->Lead(first, window, l, static_cast<std::size_t>(rooms));
    std::this_thread::sleep_until(from);
    const double serverBefore = ProcessCpuSeconds(server);
    const double waitedBefore = ProcessWaitSeconds(server);
    const double clientsBefore = OwnCpuSeconds();
    std::this_thread::sleep_until(from + seconds);
    Figures figures;
    const double elapsed = static_cast<double>(seconds.count());
    figures.serverCpu = (ProcessCpuSeconds(server) - serverBefore) / elapsed;
    figures.serverWaited = (ProcessWaitSeconds(server) - waitedBefore) / elapsed;
    figures.clientsCpu = (OwnCpuSeconds() - clientsBefore) / elapsed;
    std::this_thread::sleep_for(kDrain);
    stopAll();
    if (!failed().empty()) {
        std::fprintf(stderr, "quadrake_server_load: %s\n", failed().c_str());
        std::exit(1);
    }
    std::vector<double> delays;
    for (auto& loop : loops) {
        delays.insert(delays.end(), loop->Delays().begin(), loop->Delays().end());
        figures.expected += loop->Expected();
    }
    figures.samples = delays.size();
    figures.medianMs = Percentile(delays, 0.5);
    figures.p99Ms = Percentile(delays, 0.99);
    return figures;
}

void Print(int rooms, const Figures& f) {
    std::printf("| %d | %d | %.3f ms | %.3f ms | %zu of %lld | %.0f%% | %.1f%% | %.0f%% |\n", rooms,
                4 * rooms, f.medianMs, f.p99Ms, f.samples, f.expected, 100 * f.serverCpu,
                100 * f.serverWaited, 100 * f.clientsCpu);
    std::fflush(stdout);
}

// What reading the clock costs, the measure's own grain.
double ClockReadNs() {
    constexpr int kReads = 1000000;
    long long sum = 0;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kReads; ++i) sum += MicrosecondsSinceOrigin(Clock::now());
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kReads;
    return sum == 0 ? 0 : ns;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const bool acrossVeth = mode == "--namespaces" || mode == "--namespaces-both";
    const int first = acrossVeth ? 2 : 1;
    const int seconds = argc > first ? std::atoi(argv[first]) : 20;
    std::vector<int> counts;
    for (int i = first + 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {250, 500, 1000};
    if (seconds <= 0 || std::any_of(counts.begin(), counts.end(), [](int n) { return n < 1; })) {
        std::fprintf(stderr,
                     "usage: quadrake_server_load [--namespaces|--namespaces-both] [SECONDS [ROOMS...]]\n");
        return 2;
    }
    // The server has a socket for each connection and each room's log, the clients a socket for
    // each: as many open files as the system lets either.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    // The clients on every core but the server's.
    cpu_set_t others;
    CPU_ZERO(&others);
    for (unsigned core = 0; core < ServerCore(); ++core) CPU_SET(core, &others);
    sched_setaffinity(0, sizeof others, &others);
    if (acrossVeth) {
        namespaces.emplace(ServerCore(), mode == "--namespaces-both");
        namespaces->EnterClients();
    }

    std::printf(
        "A read of the clock: %.0f ns; the clients: %d event loops, %s; each lead: a batch every %lld ms\n\n",
        ClockReadNs(), kClientLoops,
        !acrossVeth              ? "on loopback"
        : mode == "--namespaces" ? "across a veth pair, the server's receiving on the sender's core"
                                 : "across a veth pair, the server's receiving on its own core",
        static_cast<long long>(kBatchPeriod.count()));
    std::printf(
        "| rooms | connections | delay: median | 99th percentile | lines received | server core busy | "
        "server waited for it | clients busy |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    Print(1, Measure(1, std::chrono::seconds(seconds)));
    for (const int rooms : counts) Print(rooms, Measure(rooms, std::chrono::seconds(seconds)));
    return 0;
}
