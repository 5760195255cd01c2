#pragma once
// The signals the program takes for itself. SIGTERM, SIGINT and SIGHUP end the game the way
// closing the window does: the host ends the program at the game's next poll, so that a recording
// gets its end and its final state (a second one ends the program at once, should the game hang).
// SIGXFSZ and SIGPIPE are ignored, so that a write past the file-size limit or into a pipe nobody
// reads fails (EFBIG, EPIPE) and is told like any other failed write instead of killing the game.

namespace quadrake {

// Takes the signals; a signal that came before is forgotten.
void TakeProgramSignals();

// Whether one of the ending signals has come since.
bool EndSignalled();

}  // namespace quadrake
