#pragma once
// A room of network play in one process, with no network: the server's referee, the room's log
// in memory, and copies of the room's game on threads of their own, each reading the log from its
// start and sending its own lead's lines as a player's copy does through the server.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/following_host.h"
#include "net/room_copy.h"
#include "net/room_game.h"
#include "net/script_hand.h"
#include "support/menu_session.h"

namespace quadrake::testing {

class RoomHub {
public:
    // A copy of the room's game: what it sent of its hashes, its final state, and how it failed.
    struct Copy {
        int seat = 0;
        std::map<int, std::uint64_t> hashes;
        std::string finalState;
        std::string failure;
        FollowingHost* host = nullptr;
        std::thread thread;
        bool gone = false;  // its connection dropped
    };

    explicit RoomHub(const RoomStart& start) : start_(start), referee_(start, BuiltProgramDir()) {}
    ~RoomHub() {
        Close();
        for (const auto& copy : copies_) {
            if (copy->thread.joinable()) copy->thread.join();
        }
    }
    RoomHub(const RoomHub&) = delete;
    RoomHub& operator=(const RoomHub&) = delete;

    // Starts a copy for the seat (0: a spectator's) whose hand plays the script, reading the log
    // from its start.
    Copy& StartCopy(int seat, const std::string& handScript = "") {
        auto copy = std::make_unique<Copy>();
        Copy& started = *copy;
        started.seat = seat;
        {
            const std::lock_guard lock(mutex_);
            copies_.push_back(std::move(copy));
        }
        started.thread = std::thread([this, &started, handScript] { PlayCopy(started, handScript); });
        return started;
    }

    // The copy's connection drops: it neither sends nor hears any more, and ends.
    void Drop(Copy& copy) {
        const std::lock_guard lock(mutex_);
        copy.gone = true;
        changed_.notify_all();
    }

    void SetHere(int seat, bool here) {
        const std::lock_guard lock(mutex_);
        presence_.here[seat] = here;
    }

    // The server's loop, its clock 50 ms a step, until the room's game ends or after the steps
    // given, each step followed by eachStep; then the room closes.
    void RunServer(int steps, const std::function<void(RoomHub&)>& eachStep = nullptr) {
        for (int step = 0; step < steps; ++step) {
            {
                const std::lock_guard lock(mutex_);
                if (referee_.Ended()) break;
                nowSeconds_ += 0.05;
                ServerLines();
            }
            if (eachStep) eachStep(*this);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        Close();
        for (const auto& copy : copies_) {
            if (copy->thread.joinable()) copy->thread.join();
        }
    }

    void Close() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

    RoomGame& Referee() { return referee_; }
    // The log as the server keeps it: the recording's first lines, then the stream.
    std::string LogText(const std::string& logName) const {
        std::string text;
        for (const std::string& line : RoomLogHeader(start_, logName)) text += line + "\n";
        const std::lock_guard lock(mutex_);
        for (const Line& line : stream_) text += line.text + "\n";
        return text;
    }
    bool Holds(const std::string& text) const {
        const std::lock_guard lock(mutex_);
        return std::any_of(stream_.begin(), stream_.end(),
                           [&text](const Line& line) { return line.text == text; });
    }
    // How many of the stream's lines came from the copy.
    int LinesFrom(const Copy& copy) const {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(std::count_if(stream_.begin(), stream_.end(),
                                              [&copy](const Line& line) { return line.from == &copy; }));
    }
    int RefusedBatches() const {
        const std::lock_guard lock(mutex_);
        return refusedBatches_;
    }
    // The hub's answer to a copy's lines, as the server's: only the lead's are played, and
    // forwarded to every other copy.
    bool Receive(const Copy& from, const std::vector<std::string>& lines) {
        const std::lock_guard lock(mutex_);
        if (closed_ || from.gone) return false;
        if (referee_.Lead() != from.seat) {
            ++refusedBatches_;
            return true;
        }
        const TakenLines taken = referee_.Play(lines);
        for (std::size_t i = 0; i < taken.count; ++i) stream_.push_back({lines[i], &from});
        if (taken.count < lines.size()) ++refusedBatches_;
        ServerLines();
        return true;
    }

private:
    class Connection final : public RoomStream {
    public:
        Connection(RoomHub& hub, Copy& copy) : hub_(hub), copy_(copy) {}
        Came Await(std::vector<std::string>& lines, double patienceSeconds) override {
            std::unique_lock lock(hub_.mutex_);
            hub_.changed_.wait_for(lock, std::chrono::duration<double>(patienceSeconds), [this] {
                return hub_.stream_.size() > read_ || hub_.closed_ || copy_.gone;
            });
            if (copy_.gone) return Came::Closed;
            for (; read_ < hub_.stream_.size(); ++read_) {
                if (hub_.stream_[read_].from != &copy_) lines.push_back(hub_.stream_[read_].text);
            }
            if (!lines.empty()) return Came::Lines;
            return hub_.closed_ ? Came::Closed : Came::Nothing;
        }
        bool Send(const std::vector<std::string>& lines) override { return hub_.Receive(copy_, lines); }
        void Hashed(int turn, std::uint64_t hash, std::string_view /*state*/) override {
            copy_.hashes[turn] = hash;
        }

    private:
        RoomHub& hub_;
        Copy& copy_;
        std::size_t read_ = 0;
    };

    void PlayCopy(Copy& copy, const std::string& handScript) {
        Connection connection(*this, copy);
        try {
            copy.finalState = PlayRoomCopy(start_, BuiltProgramDir(), [&](Machine& machine, Game& game) {
                std::unique_ptr<Host> hand;
                if (!handScript.empty()) {
                    hand = std::make_unique<ScriptHand>(ParseScript(handScript, "hand"), machine.screen,
                                                        machine.inputState,
                                                        [&copy] { return copy.host->Leads(); });
                }
                auto host = std::make_unique<FollowingHost>(game, machine.inputState, machine.screen,
                                                            copy.seat, connection, std::move(hand));
                copy.host = host.get();
                return host;
            });
        } catch (const std::exception& error) {
            copy.failure = error.what();
        }
        copy.host = nullptr;
    }

    // Called with the mutex held.
    void ServerLines() {
        for (const std::string& line : referee_.OwnLines(nowSeconds_, presence_))
            stream_.push_back({line, nullptr});
        changed_.notify_all();
    }

    // A line of the stream and the copy that sent it, which has it already; none for the server's.
    struct Line {
        std::string text;
        const Copy* from = nullptr;
    };

    RoomStart start_;
    RoomGame referee_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Line> stream_;
    Presence presence_;
    double nowSeconds_ = 0;
    bool closed_ = false;
    int refusedBatches_ = 0;
    std::vector<std::unique_ptr<Copy>> copies_;
};

}  // namespace quadrake::testing
