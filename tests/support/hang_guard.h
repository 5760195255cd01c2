#pragma once
// For a test that would wait for ever if the code under test waited (on a FIFO no one writes
// to): the alarm ends the test program after a few seconds, so the test fails instead of holding
// up the run.

#include <unistd.h>

namespace quadrake::testing {

class HangGuard {
public:
    explicit HangGuard(unsigned seconds = 5) { ::alarm(seconds); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

}  // namespace quadrake::testing
