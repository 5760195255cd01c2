#pragma once
// The window of a player's copy of a network room, in front of the window's own host: its title
// names the room and, in a battle, whose turn it is and who plays it (here, away, or a computer
// player); and the copy's game, whose clock counts polls and pauses as the headless mode does,
// goes at the pace of the real clock wherever it has come up to the room's stream, and as fast as
// it can where it is behind (catching up with the log on joining).

#include <chrono>
#include <memory>
#include <string>

#include "machine/host.h"
#include "net/link_stream.h"
#include "state/game.h"

namespace quadrake {

// The status as the room's window shows it: "room ABCDE - player 2's turn, here - player 2
// aiming"; outside a battle "room ABCDE - main menu". Reads round.roundOver,
// round.currentPlayer, settings.playerType, extras.room.presence.
std::string RoomStatus(const Game& game, const std::string& room, const std::string& status);

class RoomWindow final : public Host {
public:
    RoomWindow(std::unique_ptr<Host> window, const Game& game, std::string room, CopyOf copy);

    // The copy calls these while it plays (its game's polls and pauses, where the game's clock
    // stands then) and while it waits for the stream (polls where the clock stands still).
    void Poll() override;
    void Delay(double seconds) override;
    double ClockSeconds() override { return window_->ClockSeconds(); }
    void MouseMoved() override { window_->MouseMoved(); }
    void SetStatus(const std::string& status) override {
        window_->SetStatus(RoomStatus(game_, room_, status));
    }
    void PlaySound(const SoundCue& cue) override { window_->PlaySound(cue); }

private:
    using Clock = std::chrono::steady_clock;

    // Brings the real clock up to the game's time given, the window showing its frames and
    // taking its events meanwhile; where the copy is behind the stream, only looks at the window.
    void PaceTo(double gameMs);
    // The window's frames and events, at most once a frame.
    void LookAtWindow();

    std::unique_ptr<Host> window_;
    const Game& game_;
    std::string room_;
    CopyOf copy_;
    double lastPollMs_ = -1;
    // Where the game's clock and the real one stood together last.
    double fromGameMs_ = 0;
    Clock::time_point fromReal_ = Clock::now();
    Clock::time_point lookedAt_ = Clock::now();
};

}  // namespace quadrake
