#include "files/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <utility>

#include "files/shown_text.h"

namespace quadrake {

namespace {

// A device or a FIFO: written into as it is.
std::string WriteInto(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    std::string reason = WriteAll(fd, bytes);
    if (::close(fd) != 0 && reason.empty()) reason = std::strerror(errno);
    return reason;
}

// Creates a new file in the folder of path, named so that no other write (of this program or of
// another copy of it) takes the same name. The reason of a failure, or "".
std::string CreateBeside(const std::string& path, std::string& temporary, int& fd) {
    static std::atomic<unsigned> count{0};
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    for (;;) {
        const std::string name =
            ".quadrake-" + std::to_string(::getpid()) + "-" + std::to_string(count++) + ".tmp";
        temporary = (folder / name).string();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return "";
        if (errno != EEXIST) return std::strerror(errno);
    }
}

}  // namespace

std::string WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::strerror(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return "";
}

int Report(const FileWrite& write) {
    if (!write.Failed()) return 0;
    std::cerr << "quadrake: " << ShownName(write.path) << ": cannot write the " << write.what << ": "
              << write.reason << '\n';
    return 1;
}

FileWrite WriteWholeFile(const std::string& path, std::string_view bytes, std::string what) {
    FileWrite result{path, std::move(what), ""};
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        result.reason = WriteInto(path, bytes);
        return result;
    }
    std::string temporary;
    int fd = -1;
    result.reason = CreateBeside(path, temporary, fd);
    if (result.Failed()) return result;
    result.reason = WriteAll(fd, bytes);
    // On the disk before it takes the name: after a crash the name holds the old file or the new.
    if (result.reason.empty() && ::fsync(fd) != 0) result.reason = std::strerror(errno);
    if (::close(fd) != 0 && result.reason.empty()) result.reason = std::strerror(errno);
    if (result.reason.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) {
        result.reason = std::strerror(errno);
    }
    if (result.Failed()) ::unlink(temporary.c_str());
    return result;
}

}  // namespace quadrake
