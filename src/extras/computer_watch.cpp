#include "extras/computer_watch.h"

#include <string>

#include "extras/leave_battle.h"
#include "machine/key_names.h"
#include "state/sound_cues.h"

namespace quadrake {

namespace {

// Often enough that Esc and the close button answer at once, seldom enough that a window's short
// wait for input at each poll fits into the pauses between, which then keep their length.
constexpr double kLookEverySeconds = 0.02;

}  // namespace

ComputerWatch::ComputerWatch(Game& game) : game_(game) {
    game_.services.OnPauseEnded([this](double seconds) { PauseEnded(seconds); });
}

ComputerWatch::~ComputerWatch() { game_.services.OnPauseEnded({}); }

void ComputerWatch::PauseEnded(double seconds) {
    pausedSeconds_ += seconds;
    if (pausedSeconds_ < kLookEverySeconds) return;
    pausedSeconds_ = 0;
    for (std::string key = game_.input.PollKey(); !key.empty(); key = game_.input.PollKey()) {
        if (key == KeyTextOf("esc") && AskLeaveBattle(game_)) {
            // A missile left in flight would whistle on over the menu.
            CueSound(game_, SoundEffect::FlightOver);
            throw BattleLeft{};
        }
    }
}

}  // namespace quadrake
