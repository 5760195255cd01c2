#pragma once
// Two network namespaces of the server's load benchmark, the server's and the clients', joined by
// a veth pair, as two machines on one wire: each side's receiving work (its TCP and the wake-up of
// its thread) runs on that side's own cores, where loopback runs both on the sender's.

#include <string>

namespace quadrake::bench {

class NamespacePair {
public:
    // Makes both (as root), the server's side receiving on serverCore alone, the clients' side on
    // every other core; exits with a message when the machine cannot.
    explicit NamespacePair(unsigned serverCore);
    ~NamespacePair();
    NamespacePair(const NamespacePair&) = delete;
    NamespacePair& operator=(const NamespacePair&) = delete;

    // Moves the calling thread, and the threads and processes it starts, into one or the other.
    void EnterServer() const { Enter(server_); }
    void EnterClients() const { Enter(clients_); }
    // Back to the namespace the program started in.
    void Leave() const;

    static constexpr const char* kServerAddress = "10.77.0.1";

private:
    static void Enter(const std::string& name);

    std::string server_;
    std::string clients_;
    int startFd_ = -1;
};

}  // namespace quadrake::bench
