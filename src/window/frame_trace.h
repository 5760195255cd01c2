#pragma once
// A trace of what the window shows and when, for measuring its frames from outside the game:
// when the environment names a file in QUADRAKE_FRAME_TRACE, the window writes one line there for
// every frame it presents, every title the game gives it and every pause it ends. Each line
// starts with the time in seconds of the monotonic clock (CLOCK_MONOTONIC, which other programs
// read too):
//
//     T frame
//     T status TEXT        (the game now waits for TEXT: "player 1 fires", "main menu")
//     T pause SECONDS      (a pause of that nominal length ended)

#include <cstdio>
#include <memory>
#include <string>

namespace quadrake {

class FrameTrace {
public:
    // Opens the file the environment names; without one the trace writes nothing. A file that
    // cannot be opened is said once on standard error, and the game goes on without the trace.
    FrameTrace();

    void Frame();
    void Status(const std::string& text);
    void Pause(double seconds);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace quadrake
