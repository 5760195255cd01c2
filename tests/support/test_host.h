#pragma once
// The host of the tests: it counts the game's polls and its own mouse moves, records every pause,
// and runs the test's step at each poll and during each pause, where the test can look at the
// screen as the game left it, bring input in as a window would, or end the run by throwing. Put
// in front of another host (the headless script player), it passes everything on to that host
// after the test's step; on its own its clock stands still.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/host.h"

namespace quadrake::testing {

class TestHost : public Host {
public:
    TestHost() = default;
    explicit TestHost(std::unique_ptr<Host> behind) : behind_(std::move(behind)) {}

    void Poll() override {
        ++polls;
        if (onPoll) onPoll();
        if (behind_) behind_->Poll();
    }
    void Delay(double seconds) override {
        pauses.push_back(seconds);
        if (duringPause) duringPause();
        if (behind_) behind_->Delay(seconds);
    }
    double ClockSeconds() override { return behind_ ? behind_->ClockSeconds() : clockSeconds; }
    void MouseMoved() override {
        ++mouseMoves;
        if (behind_) behind_->MouseMoved();
    }
    void SetStatus(const std::string& status) override {
        if (behind_) behind_->SetStatus(status);
    }

    int polls = 0;
    int mouseMoves = 0;
    std::vector<double> pauses;         // in seconds, as the services ask for them
    double clockSeconds = 43200;        // without a host behind: noon, where the headless host starts
    std::function<void()> onPoll;       // at every poll, before the host behind brings its input in
    std::function<void()> duringPause;  // at every pause, before the host behind lets time pass

private:
    std::unique_ptr<Host> behind_;
};

}  // namespace quadrake::testing
