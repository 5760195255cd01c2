#include "headless/program_signals.h"

#include <csignal>
#include <initializer_list>

namespace quadrake {

namespace {

volatile std::sig_atomic_t endSignalled = 0;

extern "C" void NoteEndSignal(int /*signal*/) { endSignalled = 1; }

}  // namespace

void TakeProgramSignals() {
    endSignalled = 0;
    struct sigaction ending {};
    ending.sa_handler = NoteEndSignal;
    sigemptyset(&ending.sa_mask);
    // Not restarted: a wait for a FIFO's reader, say, ends with the signal. Once only: the next
    // signal does what it does by default.
    ending.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &ending, nullptr);
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    for (const int signal : {SIGXFSZ, SIGPIPE}) sigaction(signal, &ignored, nullptr);
}

bool EndSignalled() { return endSignalled != 0; }

}  // namespace quadrake
