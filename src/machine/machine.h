#pragma once
// The machine the game runs on: the in-memory screen, the keyboard and mouse, the clock, random
// numbers and files, and the host that shows the screen and feeds the input. The program, the
// tests, the benchmarks and the fuzzers all build it the same way: a Machine, then the game on it,
// then the host attached.

#include <memory>

#include "machine/host.h"
#include "machine/input.h"
#include "machine/screen.h"
#include "machine/services.h"

namespace quadrake {

class Machine {
public:
    // pace scales the game's pauses (1 normal, 0 none).
    explicit Machine(double pace = 1);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Puts in the host that shows this machine's screen and feeds its input state. The game may be
    // built before: it polls and pauses only once it runs.
    void Attach(std::unique_ptr<Host> host);
    // The machine as it was made, for a game made again on it with the same host: the screen
    // cleared in its first mode, the input and the services as new.
    void Reset();

private:
    // Passes the game's polls and pauses on to the attached host.
    class HostSlot : public Host {
    public:
        void Poll() override { Get().Poll(); }
        void Delay(double seconds) override { Get().Delay(seconds); }
        double ClockSeconds() override { return Get().ClockSeconds(); }
        void MouseMoved() override { Get().MouseMoved(); }
        void SetStatus(const std::string& status) override { Get().SetStatus(status); }
        void TakesText(bool takes) override { Get().TakesText(takes); }
        void PlaySound(const SoundCue& cue) override { Get().PlaySound(cue); }

        Host& Get() const;
        std::unique_ptr<Host> host;
    };
    HostSlot slot_;

public:
    Screen screen;
    InputState inputState;
    Input input{inputState, screen, slot_};
    Services services;
};

}  // namespace quadrake
