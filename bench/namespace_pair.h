#pragma once
// Two network namespaces of the server's load benchmark, the server's and the clients', joined by
// a veth pair, as two machines on one wire: what the clients receive is worked on (its TCP, the
// wake-up of their threads) by the clients' cores, not by the sender's as on loopback.

#include <string>

namespace quadrake::bench {

class NamespacePair {
public:
    // Makes both (as root), the clients' side receiving on every core but serverCore; with
    // serverReceives, the server's side on serverCore alone, else on the sender's core as on
    // loopback. Exits with a message when the machine cannot.
    NamespacePair(unsigned serverCore, bool serverReceives);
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
