/*
 * Builds two network namespaces joined by a veth pair by running ip commands, and moves the
 * calling thread between them with setns. The constructor keeps a descriptor of the namespace it
 * started in, which is the way back for Leave and so for the destructor. The namespaces' names
 * carry the process id, so that a later run can tell whose they were and delete those of a dead
 * process.
 */
#include "namespace_pair.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

extern char** environ;

namespace quadrake::bench {

namespace {

const std::string kPrefix = "qkload-";
const char* const kClientAddress = "10.77.0.2";

// std::exit does not unwind the stack, so namespaces already made stay behind until a later run's
// RemoveLeftovers deletes them.
[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "quadrake_server_load: %s\n", why.c_str());
    std::exit(1);
}

// Runs a command of iproute2 or the shell and waits for it; whether it succeeded.
bool Run(std::vector<std::string> args) {
    // argv points into args, which is taken by value so that the strings are writable and outlive
    // the spawn; the null ends the list.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so it is taken up again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void MustRun(const std::vector<std::string>& args) {
    if (Run(args)) return;
    std::string command;
    for (const std::string& arg : args) command += (command.empty() ? "" : " ") + arg;
    Fail(command + ": failed (network namespaces need root and iproute2)");
}

// The hexadecimal mask of the given cores, as /sys/class/net/*/queues/rx-0/rps_cpus takes it.
std::string CoreMask(unsigned serverCore, bool server) {
    // For serverCore 5 the server's mask is 20 (core 5 alone) and the clients' is 1f (cores 0 to
    // 4). Each digit covers four cores, the highest first.
    std::vector<bool> cores(serverCore + 1, !server);
    cores[serverCore] = server;
    std::string mask;
    for (std::size_t high = (cores.size() + 3) / 4; high-- > 0;) {
        unsigned digit = 0;
        for (std::size_t bit = 0; bit < 4; ++bit) {
            const std::size_t core = high * 4 + bit;
            if (core < cores.size() && cores[core]) digit |= 1u << bit;
        }
        mask += "0123456789abcdef"[digit];
    }
    return mask;
}

// The namespaces of earlier runs killed before they could remove theirs: their process is gone.
void RemoveLeftovers() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/run/netns", error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kPrefix)) continue;
        // atoi stops at the dash after the number: qkload-1234-server gives 1234. Signal 0 only
        // asks whether that process exists, and only ESRCH says it is gone.
        const pid_t owner = static_cast<pid_t>(std::atoi(name.c_str() + kPrefix.size()));
        if (owner > 0 && kill(owner, 0) != 0 && errno == ESRCH) Run({"ip", "netns", "delete", name});
    }
}

}  // namespace

NamespacePair::NamespacePair(unsigned serverCore, bool serverReceives)
    : server_(kPrefix + std::to_string(getpid()) + "-server"),
      clients_(kPrefix + std::to_string(getpid()) + "-clients"),
      startFd_(open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC)) {
    if (startFd_ < 0) Fail("/proc/self/ns/net: cannot be opened");
    RemoveLeftovers();
    MustRun({"ip", "netns", "add", server_});
    MustRun({"ip", "netns", "add", clients_});
    // Both ends can be called eth0 because each lies in its own namespace.
    MustRun({"ip", "-n", server_, "link", "add", "eth0", "type", "veth", "peer", "name", "eth0", "netns",
             clients_});
    const std::pair<const std::string*, const char*> sides[] = {{&server_, kServerAddress},
                                                                {&clients_, kClientAddress}};
    for (const auto& [name, address] : sides) {
        MustRun({"ip", "-n", *name, "addr", "add", std::string(address) + "/24", "dev", "eth0"});
        MustRun({"ip", "-n", *name, "link", "set", "lo", "up"});
        MustRun({"ip", "-n", *name, "link", "set", "eth0", "up"});
        // What a side receives is worked on by that side's cores (receive packet steering), as a
        // machine's own network card would have it.
        if (name == &server_ && !serverReceives) continue;
        // The shell is needed for the redirection, and ip netns exec shows it the /sys of that
        // namespace.
        MustRun({"ip", "netns", "exec", *name, "sh", "-c",
                 "echo " + CoreMask(serverCore, name == &server_) +
                     " > /sys/class/net/eth0/queues/rx-0/rps_cpus"});
    }
}

NamespacePair::~NamespacePair() {
    // The thread must be out of the pair first, as a namespace lives on while a thread is in it.
    Leave();
    Run({"ip", "netns", "delete", server_});
    Run({"ip", "netns", "delete", clients_});
    close(startFd_);
}

void NamespacePair::Leave() const {
    if (setns(startFd_, CLONE_NEWNET) != 0) Fail("cannot go back to the first network namespace");
}

void NamespacePair::Enter(const std::string& name) {
    const int fd = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    // CLONE_NEWNET makes setns refuse a descriptor of any other kind of namespace. Once entered,
    // the namespace no longer needs the descriptor.
    if (fd < 0 || setns(fd, CLONE_NEWNET) != 0) Fail("cannot enter the network namespace " + name);
    close(fd);
}

}  // namespace quadrake::bench
