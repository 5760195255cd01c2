// The server under the load of many rooms, on loopback: rooms of four seats, each room's lead
// sending a line of input at a steady rate, the server a process of its own on one core, its rooms refereed
// by a table (the room's game is not measured here). The figures: the delay from the lead's send to each
// other seat's receipt, median and 99th percentile, first for one room alone (the reference: the
// way through loopback, the client's thread and the poll) and then for all of them, for
// BENCHMARKS.md:
//
//     quadrake_server_load [ROOMS [SECONDS [LINES_A_SECOND]]]    (1000 rooms, 20 s, 20 a second)

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/room_server.h"
#include "support/scratch_dir.h"
#include "support/table_referee.h"
#include "websocket/room_client.h"
#include "websocket/token_digest.h"
#include "websocket/websocket_server.h"

namespace {

using namespace quadrake;
using Clock = std::chrono::steady_clock;

const std::string kVersion = "load";

struct Figures {
    double medianMs = 0;
    double p99Ms = 0;
    std::size_t samples = 0;
    std::size_t expected = 0;
    double sweepMs = 0;    // one look at every link, the measure's grain
    double serverCpu = 0;  // of the core it had, over the measured time
};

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

// The server in a process of its own on the machine's last core; its pid, and its port in port.
pid_t StartServer(const std::string& dir, int rooms, std::uint16_t& port) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) std::exit(1);
    const pid_t pid = fork();
    if (pid == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(std::thread::hardware_concurrency() - 1, &one);
        sched_setaffinity(0, sizeof one, &one);
        testing::TableReferees referees;
        referees.leads = {1};
        referees.linesPerTurn = 1u << 30;  // one turn of seat 1 the whole time
        RoomLimits limits;
        limits.rooms = limits.roomsPerAddress = rooms;
        limits.connectionsPerAddress = 4 * rooms + 16;
        auto server = WebSocketServer::Listen("127.0.0.1", 0, std::nullopt);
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

// Waits until every link has had a message of the kind, for at most a minute; whether they all did.
template <typename Message>
bool AwaitAll(std::vector<std::unique_ptr<RoomLink>>& links, std::vector<std::vector<ServerMessage>>& got) {
    for (int i = 0; i < 6000; ++i) {
        std::size_t done = 0;
        for (std::size_t l = 0; l < links.size(); ++l) {
            while (auto message = links[l]->Receive()) got[l].push_back(*message);
            done += std::any_of(got[l].begin(), got[l].end(),
                                [](const ServerMessage& m) { return std::holds_alternative<Message>(m); });
        }
        if (done == links.size()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

Figures Measure(int rooms, double seconds, double rate) {
    testing::ScratchDir dir("server-load-" + std::to_string(rooms));
    std::uint16_t port = 0;
    const pid_t server = StartServer(dir.Path().string(), rooms, port);

    std::vector<std::unique_ptr<RoomLink>> leads;
    std::vector<std::vector<ServerMessage>> leadGot(static_cast<std::size_t>(rooms));
    for (int r = 0; r < rooms; ++r) leads.push_back(ConnectToRoom("127.0.0.1", port, kVersion, Create{}));
    Figures figures;
    if (!AwaitAll<Seated>(leads, leadGot)) {
        std::fprintf(stderr, "quadrake_server_load: not every room was made\n");
        kill(server, SIGKILL);
        std::exit(1);
    }
    std::vector<std::unique_ptr<RoomLink>> followers;
    std::vector<std::vector<ServerMessage>> followerGot(3 * static_cast<std::size_t>(rooms));
    for (int r = 0; r < rooms; ++r) {
        const std::string room =
            std::get<Seated>(*std::find_if(leadGot[r].begin(), leadGot[r].end(), [](const auto& m) {
                return std::holds_alternative<Seated>(m);
            })).room;
        for (int seat = 0; seat < 3; ++seat)
            followers.push_back(ConnectToRoom("127.0.0.1", port, kVersion, Join{room, false, std::nullopt}));
    }
    if (!AwaitAll<Log>(followers, followerGot)) {
        std::fprintf(stderr, "quadrake_server_load: not every seat was taken\n");
        kill(server, SIGKILL);
        std::exit(1);
    }

    const Clock::time_point start = Clock::now();
    const auto sinceStartUs = [&] {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    };
    const double period = 1.0 / rate;
    std::vector<double> nextSend(static_cast<std::size_t>(rooms));
    for (int r = 0; r < rooms; ++r) nextSend[r] = period * r / rooms;
    std::vector<double> delays;
    std::vector<double> sweeps;
    const double cpuBefore = ProcessCpuSeconds(server);
    for (double now = 0; now < seconds;) {
        const Clock::time_point sweepStart = Clock::now();
        now = static_cast<double>(sinceStartUs()) * 1e-6;
        for (int r = 0; r < rooms; ++r) {
            while (leads[r]->Receive()) {
            }
            if (now >= nextSend[r]) {
                leads[r]->Send(InputLines{{"mouse " + std::to_string(sinceStartUs()) + " 0"}});
                nextSend[r] += period;
                figures.expected += 3;
            }
        }
        for (auto& follower : followers) {
            while (auto message = follower->Receive()) {
                const auto* stream = std::get_if<Stream>(&*message);
                if (!stream) continue;
                const long long received = sinceStartUs();
                for (const std::string& line : stream->lines) {
                    if (line.starts_with("mouse "))
                        delays.push_back(static_cast<double>(received - std::stoll(line.substr(6))) * 1e-3);
                }
            }
        }
        sweeps.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sweepStart).count());
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    figures.serverCpu = (ProcessCpuSeconds(server) - cpuBefore) / seconds;
    figures.samples = delays.size();
    figures.medianMs = Percentile(delays, 0.5);
    figures.p99Ms = Percentile(delays, 0.99);
    figures.sweepMs = Percentile(sweeps, 0.5);
    leads.clear();
    followers.clear();
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return figures;
}

void Print(int rooms, double rate, const Figures& f) {
    std::printf("| %d | %d | %.0f | %.3f ms | %.3f ms | %zu of %zu | %.3f ms | %.0f%% |\n", rooms, 4 * rooms,
                rate, f.medianMs, f.p99Ms, f.samples, f.expected, f.sweepMs, 100 * f.serverCpu);
}

}  // namespace

int main(int argc, char** argv) {
    const int rooms = argc > 1 ? std::atoi(argv[1]) : 1000;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 20;
    const double rate = argc > 3 ? std::atof(argv[3]) : 20;
    if (rooms < 1 || seconds <= 0 || rate <= 0) {
        std::fprintf(stderr, "usage: quadrake_server_load [ROOMS [SECONDS [LINES_A_SECOND]]]\n");
        return 2;
    }
    // Every link of the clients has a socket and its own thread's loop, the server a socket for
    // each and each room's log: as many open files as the system lets either.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    std::printf(
        "| rooms | connections | lines a second a room | delay: median | 99th percentile | "
        "lines received | a look at every link | server core busy |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    Print(1, rate, Measure(1, seconds, rate));
    Print(rooms, rate, Measure(rooms, seconds, rate));
    return 0;
}
