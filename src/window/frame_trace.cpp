#include "window/frame_trace.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace quadrake {

namespace {

constexpr const char* kTraceVariable = "QUADRAKE_FRAME_TRACE";

double MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

FrameTrace::FrameTrace() {
    const char* path = std::getenv(kTraceVariable);
    if (path == nullptr || *path == '\0') return;
    file_.reset(std::fopen(path, "w"));
    if (file_) {
        // A line at a time, so that the trace is whole up to the moment even of a killed game.
        std::setvbuf(file_.get(), nullptr, _IOLBF, 0);
    } else {
        std::cerr << "quadrake: cannot write the frame trace " << path << ": " << std::strerror(errno)
                  << '\n';
    }
}

void FrameTrace::Frame() {
    if (file_) std::fprintf(file_.get(), "%.6f frame\n", MonotonicSeconds());
}

void FrameTrace::Status(const std::string& text) {
    if (file_) std::fprintf(file_.get(), "%.6f status %s\n", MonotonicSeconds(), text.c_str());
}

void FrameTrace::Pause(double seconds) {
    if (file_) std::fprintf(file_.get(), "%.6f pause %.6f\n", MonotonicSeconds(), seconds);
}

}  // namespace quadrake
