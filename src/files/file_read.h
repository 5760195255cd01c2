#pragma once
// The one way the program reads a file whole (the data file of the services, the kept settings,
// the scripts): only up to a limit, with the reason when it cannot be read, and a regular file
// opened without waiting, so that a FIFO in its place never holds the program.

#include <cstddef>
#include <string>

namespace quadrake {

// What reading one file gave.
struct FileRead {
    bool missing = false;      // there is no such file
    bool opened = false;       // it opened and is of a kind that is read (see FileKinds)
    std::string bytes;         // its bytes as far as they were read, at most the limit
    bool longer = false;       // it holds more than the limit
    bool interrupted = false;  // a signal ended the wait for a stream (see FileKinds)
    std::string reason;        // why it was not read whole: errno's text, "not a regular file" or
                               // "longer than LIMIT bytes"; empty when it was
};

// Which files are read: a regular file only (anything else is passed over at once), or also a
// FIFO or a device, read as a stream, as a player who names one asks: a FIFO's writer is waited
// for, and a signal that comes while the program waits ends the reading.
enum class FileKinds { RegularOnly, Any };

// Reads the file at path: at most limit bytes, a file that holds more gives its first limit bytes
// and the reason "longer than LIMIT bytes".
FileRead ReadFile(const std::string& path, std::size_t limit, FileKinds kinds);

}  // namespace quadrake
