#include "headless/headless_host.h"

#include <algorithm>
#include <utility>

#include "headless/program_signals.h"
#include "machine/services.h"

namespace quadrake {

namespace {

constexpr double kPollMs = 1;

}  // namespace

HeadlessHost::HeadlessHost(ScriptPlayer player) : player_(std::move(player)) {}

void HeadlessHost::Poll() {
    // An ending signal ends the run here, before this poll's actions, as closing the window
    // ends it at a poll.
    if (EndSignalled()) throw ProgramEnd{0};
    player_.RunUntil(nowMs_);
    // The poll at the script's end still reads the input its last actions brought; the first
    // poll after it ends the run. Trailing waits keep the game running until they are over.
    if (player_.Finished() && nowMs_ > player_.EndMs()) throw ProgramEnd{0};
    nowMs_ += kPollMs;
}

void HeadlessHost::Delay(double seconds) {
    if (!(seconds > 0)) return;
    const double endMs = nowMs_ + seconds * 1000;
    // The delay covers [now, end): an action at exactly the end waits for whatever comes next.
    // Each action within takes effect with the clock at its own time.
    for (auto next = player_.NextTimeMs(); next && *next < endMs; next = player_.NextTimeMs()) {
        nowMs_ = std::max(nowMs_, *next);
        player_.RunUntil(nowMs_);
    }
    nowMs_ = endMs;
}

double HeadlessHost::ClockSeconds() { return kNoonSeconds + nowMs_ / 1000; }

}  // namespace quadrake
