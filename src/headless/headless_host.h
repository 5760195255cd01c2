#pragma once
// The headless host: a virtual clock and a script for input. Nothing waits on the wall clock, so
// the same binary, seed and script always give the same screens and states.

#include "replay/script_player.h"
#include "machine/host.h"

namespace quadrake {

class HeadlessHost : public Host {
public:
    explicit HeadlessHost(ScriptPlayer player);

    // Makes the due actions take effect, then advances the clock by 1 ms. The first poll after
    // the script's end (its last action or the end of its last wait), or after an ending signal
    // (TakeProgramSignals), ends the program (ProgramEnd{0}).
    void Poll() override;
    // Advances the clock, making the actions that fall within the delay take effect at their times.
    void Delay(double seconds) override;
    // Noon plus the virtual time.
    double ClockSeconds() override;

    double NowMs() const { return nowMs_; }

private:
    ScriptPlayer player_;
    double nowMs_ = 0;
};

}  // namespace quadrake
