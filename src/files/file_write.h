#pragma once
// The files the program writes (script screenshots and state dumps, the recording and its final
// state, the window's F12 pictures, the kept settings, the sound track): one result for every
// write, the one place that tells a failed one, and the writer that puts a whole file in place or
// leaves the old one untouched.

#include <filesystem>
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

// What a whole write does with what it finds in the file's place.
enum class Replacing {
    // A regular file is replaced; a device or a FIFO is written into: it cannot be replaced, and
    // it is what the player asked to write to (screenshots, state dumps, the sound track).
    AnyFile,
    // Only a regular file is replaced, anything else refused at once, without waiting on it; the
    // game's own temporary files that a killed write left in the folder are removed first. For
    // the file the game rewrites run after run: the kept settings.
    OwnFile,
    // Nothing is replaced: a file in the place, also one that appeared during the write, is kept
    // and the write refused (a recording's final state).
    NoFile,
};

// Who may read and write a new file: whoever the umask allows, or its owner alone (a seat's token).
enum class Readers { AsUmaskAllows, OwnerAlone };

// Writes bytes as the file at path, whole or not at all. They go into a new file in the folder
// of the file, flushed to the disk and then renamed into place, so that a write that fails (a
// full disk, the file-size limit, an error of the device) leaves whatever file was there before
// and no part of the new one; the new file is readable and writable as readers says. A
// symbolic link is written through: the file it leads to is replaced beside itself, and the link
// stays. Whatever replacing says, nothing but a regular file is ever renamed over.
FileWrite WriteWholeFile(const std::string& path, std::string_view bytes, std::string what,
                         Replacing replacing = Replacing::AnyFile, Readers readers = Readers::AsUmaskAllows);

// Makes the folder and those above it that are missing, each readable by the user alone (the
// kept settings' folder, that of a seat's tokens). The reason of a failure, or "".
std::string MakeFolder(const std::filesystem::path& folder);

}  // namespace quadrake
