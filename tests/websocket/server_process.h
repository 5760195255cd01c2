#pragma once
// A server in a process of its own, on the loopback address: the child serves, the parent reads
// the port from the server's first line ("quadrake-server: listening on ws://127.0.0.1:PORT, ...").

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace quadrake::testing {

class ServerProcess {
public:
    // serve: what the child runs, its standard output the pipe the parent reads; its exit status.
    explicit ServerProcess(const std::function<int()>& serve) {
        int out[2];
        EXPECT_EQ(::pipe(out), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            // The server ends with the test, even one ended by its alarm.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(out[1], 1);
            ::close(out[0]);
            std::_Exit(serve());
        }
        ::close(out[1]);
        std::string line;
        char c = 0;
        while (line.size() < 400 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        // Kept open while the server runs, for the lines it writes later.
        out_ = out[0];
        const std::size_t colon = line.find("127.0.0.1:");
        if (colon != std::string::npos)
            port_ = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 10)));
        EXPECT_NE(port_, 0) << line;
    }
    ~ServerProcess() {
        if (pid_ > 0) Kill(SIGTERM);
        ::close(out_);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Ends it by the signal and waits for it, at most 10 s; its exit status.
    int Kill(int signal) {
        ::kill(pid_, signal);
        int status = -1;
        for (int i = 0; i < 1000 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pid_ = -1;
        return status;
    }
    std::uint16_t Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace quadrake::testing
