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
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        file.missing = errno == ENOENT;
        file.reason = std::strerror(errno);
        return file;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        file.reason = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        if (kinds == FileKinds::RegularOnly) {
            file.reason = "not a regular file";
        } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            // A stream is read as it comes, waiting for its writer.
            file.reason = std::strerror(errno);
        }
    }
    file.opened = file.reason.empty();
    char chunk[65536];
    while (file.reason.empty()) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) file.reason = std::strerror(errno);
        if (count <= 0) break;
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
