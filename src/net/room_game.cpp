#include "net/room_game.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "app/program.h"
#include "extras/player_kinds.h"
#include "extras/room_seat.h"
#include "json/state_dump.h"
#include "net/protocol.h"

namespace quadrake {

namespace {

// The server's clock goes into the stream in steps this long, so that the game stops at the point
// where the lead passes within one of them.
constexpr double kClockStepMs = 50;
// The most lines the server appends at one call: a minute of its clock in steps, with room.
constexpr int kMostOwnLines = 4096;

std::string Wait(double ms) { return "wait " + std::to_string(static_cast<long long>(ms)); }

}  // namespace

// The stream between the server's thread and the game's: the server hands lines over and waits
// until the game waits for more.
class RoomGame::Stream final : public RoomStream {
public:
    Came Await(std::vector<std::string>& lines, double patienceSeconds) override {
        std::unique_lock lock(mutex_);
        if (pending_.empty() && !closed_) {
            idle_ = true;
            changed_.notify_all();
            changed_.wait_for(lock, std::chrono::duration<double>(patienceSeconds),
                              [this] { return !pending_.empty() || closed_; });
            idle_ = false;
        }
        lines.insert(lines.end(), pending_.begin(), pending_.end());
        pending_.clear();
        if (!lines.empty()) return Came::Lines;
        return closed_ ? Came::Closed : Came::Nothing;
    }
    bool Send(const std::vector<std::string>& /*lines*/) override { return true; }  // it never leads
    void Hashed(int turn, std::uint64_t hash, std::string_view /*state*/) override {
        const std::lock_guard lock(mutex_);
        hashes_[turn] = hash;
    }

    void Feed(const std::string& line) {
        std::unique_lock lock(mutex_);
        pending_.push_back(line);
        idle_ = false;
        changed_.notify_all();
        changed_.wait(lock, [this] { return ended_ || (idle_ && pending_.empty()); });
    }
    void AwaitIdle() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return ended_ || idle_; });
    }
    void Close() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }
    void End(std::string failure, std::string finalState) {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        failure_ = std::move(failure);
        finalState_ = std::move(finalState);
        changed_.notify_all();
    }
    bool Ended() const {
        const std::lock_guard lock(mutex_);
        return ended_;
    }
    std::string Failure() const {
        const std::lock_guard lock(mutex_);
        return failure_;
    }
    std::string FinalState() const {
        const std::lock_guard lock(mutex_);
        return finalState_;
    }
    std::optional<std::uint64_t> Hash(int turn) const {
        const std::lock_guard lock(mutex_);
        const auto found = hashes_.find(turn);
        if (found == hashes_.end()) return std::nullopt;
        return found->second;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> pending_;
    bool idle_ = false;
    bool closed_ = false;
    bool ended_ = false;
    std::string failure_;
    std::string finalState_;  // the state dump of the game's end, once it has ended
    std::map<int, std::uint64_t> hashes_;
};

RoomGame::RoomGame(const RoomStart& start, const std::filesystem::path& dataDir)
    : stream_(std::make_unique<Stream>()) {
    thread_ = std::thread([this, start, dataDir] {
        std::string failure;
        std::string finalState;
        try {
            finalState = PlayRoomCopy(start, dataDir, [this](Machine& machine, Game& game) {
                machine_ = &machine;
                game_ = &game;
                auto host = std::make_unique<FollowingHost>(game, machine.inputState, machine.screen, 0,
                                                            *stream_, nullptr);
                host_ = host.get();
                return host;
            });
        } catch (const std::exception& error) {
            failure = error.what();
        }
        stream_->End(failure, finalState);
    });
    stream_->AwaitIdle();
}

RoomGame::~RoomGame() {
    stream_->Close();
    thread_.join();
}

bool RoomGame::Ended() const { return stream_->Ended(); }

std::string RoomGame::Failure() const { return stream_->Failure(); }

int RoomGame::Lead() const {
    if (Ended()) return 0;
    return game_->extras.room.lead;
}

void RoomGame::Feed(const std::string& line) { stream_->Feed(line); }

TakenLines RoomGame::Play(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (Ended()) return {i, "the room's game is over"};
        if (host_->AtLeadPoint()) return {i, "sent where the lead passes, out of turn"};
        if (std::string fault = StreamLineFault(lines[i], LineSender::Player); !fault.empty())
            return {i, std::move(fault)};
        Feed(lines[i]);
    }
    return {lines.size(), ""};
}

void RoomGame::Resume(const std::vector<std::string>& stream) {
    for (const std::string& line : stream) {
        if (std::string fault = StreamLineFault(line, LineSender::Server); !fault.empty())
            throw std::runtime_error(fault);
        if (Ended()) break;
        Feed(line);
        std::istringstream words(line);
        std::string word;
        int seat = 0;
        std::string kind;
        if (words >> word >> seat >> kind && word == "seat" && seat >= 1 && seat <= MaxPlayers) {
            told_[static_cast<std::size_t>(seat)] = SeatPresenceNamed(kind);
        }
    }
    if (const std::string failure = Failure(); !failure.empty()) throw std::runtime_error(failure);
}

std::unique_ptr<RoomGame> RefereeOfLog(const std::vector<std::string>& log,
                                       const std::filesystem::path& dataDir) {
    const LoggedRoom room = ReadLoggedRoom(log);
    auto referee = std::make_unique<RoomGame>(room.start, dataDir);
    referee->Resume(
        std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(room.firstLines), log.end()));
    return referee;
}

std::optional<std::string> RoomGame::SeatChange(const Presence& presence) {
    const RoomSeats& room = game_->extras.room;
    for (int p = 1; p <= ToInt(game_->settings.numPlayers); ++p) {
        const auto seat = static_cast<std::size_t>(p);
        if (game_->settings.playerType[seat] != kHumanType) continue;
        const bool here = presence.here[seat];
        SeatPresence& told = told_[seat];
        const std::string line = "seat " + std::to_string(p);
        if (told == SeatPresence::Here && !here) {
            told = SeatPresence::Away;
            return line + " away";
        }
        if (told != SeatPresence::Here && here) {
            told = SeatPresence::Here;
            return line + " here";
        }
        if (told == SeatPresence::Away && room.awaited == p &&
            game_->services.ClockSeconds() - room.awaitedSince >= kAwayWaitSeconds) {
            told = SeatPresence::Fair;
            return line + " fair";
        }
    }
    return std::nullopt;
}

std::vector<std::string> RoomGame::OwnLines(double nowSeconds, const Presence& presence) {
    std::vector<std::string> own;
    const auto add = [&](const std::string& line) {
        Feed(line);
        own.push_back(line);
    };
    // The server's lines never come where a player's copy may have played past them: right after a
    // mark, which the new lead waits for; while the server leads; while the lead's player is gone.
    bool marked = false;
    for (int count = 0; count < kMostOwnLines && !Ended(); ++count) {
        if (host_->AtLeadPoint()) {
            const int lead = host_->PointLead();
            add("lead " + std::to_string(lead));
            marked = true;
            anchor_.reset();
            if (lead == 0) anchor_ = Anchor{nowSeconds, host_->EndMs()};
            continue;
        }
        const int lead = Lead();
        // The lead's player as every copy's game has him: one the stream said away leads nothing
        // until it says him back, whether his connection is back or not.
        const bool leadHere =
            lead != 0 && presence.here[lead] && told_[static_cast<std::size_t>(lead)] == SeatPresence::Here;
        const bool mayAdd = marked || !leadHere;
        if (const auto seat = mayAdd ? SeatChange(presence) : std::nullopt) {
            add(*seat);
            // The game takes the line at its next poll, which the clock must pass before the
            // server says more.
            if (Ended()) break;
            const double pastMs = std::floor(host_->NowMs()) + 1;
            if (!host_->AtLeadPoint() && host_->EndMs() < pastMs) add(Wait(pastMs - host_->EndMs()));
            continue;
        }
        // The server's clock runs while it leads, and while the lead's player is gone, whose turn
        // goes on without him until his seat's player changes.
        if (leadHere) break;
        if (!anchor_) anchor_ = Anchor{nowSeconds, host_->EndMs()};
        const double targetMs = anchor_->endMs + std::floor((nowSeconds - anchor_->nowSeconds) * 1000);
        if (host_->EndMs() >= targetMs) break;
        add(Wait(std::min(kClockStepMs, targetMs - host_->EndMs())));
    }
    return own;
}

std::optional<std::uint64_t> RoomGame::TurnHash(int turn) const { return stream_->Hash(turn); }

bool RoomGame::ComputerPlays(int seat) const {
    if (Ended() || seat > ToInt(game_->settings.numPlayers)) return false;
    return PlayingType(*game_, seat) != kHumanType;
}

std::string RoomGame::StateText() const {
    // The game and its machine are gone with its thread once it has ended.
    if (Ended()) return stream_->FinalState();
    return quadrake::StateText(ProgramState(*game_, machine_->inputState, true));
}

}  // namespace quadrake
