#pragma once
// A host for tests of the input and the services: counts polls, records delays, and can run a
// step at each poll or delay, as a window brings its events in.

#include <functional>
#include <vector>

#include "machine/host.h"

namespace quadrake::testing {

class FakeHost : public Host {
public:
    void Poll() override {
        ++polls;
        if (onPoll) onPoll();
    }
    void Delay(double seconds) override {
        delays.push_back(seconds);
        if (onDelay) onDelay();
    }
    double ClockSeconds() override { return clockSeconds; }
    void MouseMoved() override { ++mouseMoves; }

    int polls = 0;
    int mouseMoves = 0;
    std::vector<double> delays;
    double clockSeconds = 0;
    std::function<void()> onPoll;
    std::function<void()> onDelay;
};

}  // namespace quadrake::testing
