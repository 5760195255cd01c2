#pragma once
// The files the program writes (script screenshots and state dumps, the recording and its final
// state, the window's F12 pictures): one result for every write, the one place that tells a
// failed one, and the writer that puts a whole file in place or leaves the old one untouched.

#include <string>
#include <string_view>

namespace quadrake {

// What became of writing one file.
struct FileWrite {
    std::string path;    // the file
    std::string what;    // what it holds, for the message: "screenshot", "state dump", ...
    std::string reason;  // why it could not be written; empty when it was
    bool Failed() const { return !reason.empty(); }
};

// The exit status the write gives the program: 0 when the file was written; otherwise 1, after
// one line on standard error naming the file, what it holds and the reason.
int Report(const FileWrite& write);

// Writes every byte to the open file fd, going on after a signal; the reason of a failure, or "".
std::string WriteAll(int fd, std::string_view bytes);

// Writes bytes as the file at path, whole or not at all. They go into a new file in the same
// folder, flushed to the disk and then renamed into place, so that a write that fails (a full
// disk, the file-size limit, an error of the device) leaves whatever file was there before and
// no part of the new one. Something other than a regular file or a folder (a device, a FIFO) is
// written into directly: it cannot be replaced, and it is what the player asked to write to.
FileWrite WriteWholeFile(const std::string& path, std::string_view bytes, std::string what);

}  // namespace quadrake
