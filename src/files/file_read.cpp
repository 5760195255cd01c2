/*
 * Reads a file through one descriptor into a FileRead, whose reason, once set, also ends the
 * reading.
 */
#include "files/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quadrake {

FileRead ReadFile(const std::string& path, std::size_t limit, FileKinds kinds) {
    FileRead file;
    const bool regularOnly = kinds == FileKinds::RegularOnly;
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before fstat could
    // refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
    if (fd < 0) {
        file.missing = errno == ENOENT;
        file.interrupted = errno == EINTR;
        file.reason = std::strerror(errno);
        return file;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        file.reason = std::strerror(errno);
    } else if (regularOnly && !S_ISREG(status.st_mode)) {
        file.reason = "not a regular file";
    }
    // Settled before the reading, so a later read error or an overlong file leaves it true.
    file.opened = file.reason.empty();
    char chunk[65536];
    while (file.reason.empty()) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR && regularOnly) continue;
        if (count < 0) {
            file.interrupted = errno == EINTR;
            file.reason = std::strerror(errno);
        }
        if (count <= 0) break;
        // Cannot wrap below zero, as no append exceeds it. With limit 10, a 12-byte file keeps 10
        // bytes and sets longer; a 10-byte file fits, and the next read's 0 ends the loop.
        const std::size_t room = limit - file.bytes.size();
        file.bytes.append(chunk, std::min(static_cast<std::size_t>(count), room));
        if (static_cast<std::size_t>(count) > room) {
            file.longer = true;
            file.reason = "longer than " + std::to_string(limit) + " bytes";
        }
    }
    ::close(fd);
    return file;
}

}  // namespace quadrake
