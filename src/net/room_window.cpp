#include "net/room_window.h"

#include <utility>

#include "extras/player_kinds.h"
#include "extras/room_seat.h"

namespace quadrake {

namespace {

// A copy further behind the stream's end than this plays at once: it catches up.
constexpr double kBehindMs = 200;
// The window is looked at no more often than a frame.
constexpr auto kFrame = std::chrono::microseconds(16667);

}  // namespace

std::string RoomStatus(const Game& game, const std::string& room, const std::string& status) {
    std::string text = "room " + room;
    const int player = static_cast<int>(game.round.currentPlayer);
    if (game.round.roundOver == No && player >= 1 && player <= MaxPlayers) {
        const char* who = "here";
        if (PlayingType(game, player) != kHumanType) {
            who = "computer";
        } else if (game.extras.room.presence[static_cast<std::size_t>(player)] == SeatPresence::Away) {
            who = "away";
        }
        text += " - player " + std::to_string(player) + "'s turn, " + who;
    }
    return status.empty() ? text : text + " - " + status;
}

RoomWindow::RoomWindow(std::unique_ptr<Host> window, const Game& game, std::string room, CopyOf copy)
    : window_(std::move(window)), game_(game), room_(std::move(room)), copy_(std::move(copy)) {
    window_->SetStatus(RoomStatus(game_, room_, ""));
}

void RoomWindow::Poll() {
    const double nowMs = copy_().NowMs();
    // A poll where the clock stands still: the copy waits for the stream, which sets the pace.
    const bool waiting = nowMs == lastPollMs_;
    lastPollMs_ = nowMs;
    if (waiting) {
        fromGameMs_ = nowMs;
        fromReal_ = Clock::now();
        LookAtWindow();
        return;
    }
    PaceTo(nowMs);
}

void RoomWindow::Delay(double seconds) {
    if (seconds > 0) PaceTo(copy_().NowMs() + seconds * 1000);
}

void RoomWindow::PaceTo(double gameMs) {
    const Clock::time_point now = Clock::now();
    if (copy_().EndMs() - gameMs > kBehindMs) {
        fromGameMs_ = gameMs;
        fromReal_ = now;
        LookAtWindow();
        return;
    }
    const double ahead =
        (gameMs - fromGameMs_) / 1000 - std::chrono::duration<double>(now - fromReal_).count();
    if (ahead > 0) {
        window_->Delay(ahead);
        lookedAt_ = Clock::now();
    } else {
        LookAtWindow();
    }
}

void RoomWindow::LookAtWindow() {
    const Clock::time_point now = Clock::now();
    if (now - lookedAt_ < kFrame) return;
    lookedAt_ = now;
    window_->Poll();
}

}  // namespace quadrake
