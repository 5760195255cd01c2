#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/file_write.h"
#include "settings/settings_store.h"

namespace quadrake {

namespace {

// Makes the folder and those above it that are missing, each readable by the user alone. The
// reason of a failure, or "".
std::string MakeFolder(const std::filesystem::path& folder) {
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
    }
    return "";
}

}  // namespace

std::string SettingsFile::Name() const { return path_.string(); }

StoredSettings SettingsFile::Read() {
    StoredSettings file;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        file.missing = errno == ENOENT;
        file.reason = std::strerror(errno);
        return file;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        file.reason = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        file.reason = "not a regular file";
    }
    char chunk[4096];
    while (file.reason.empty()) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) file.reason = std::strerror(errno);
        if (count <= 0) break;
        file.text.append(chunk, static_cast<std::size_t>(count));
        if (file.text.size() > kLongestSettingsBytes) {
            file.reason = "longer than " + std::to_string(kLongestSettingsBytes) + " bytes";
        }
    }
    ::close(fd);
    return file;
}

std::string SettingsFile::Write(const std::string& text) {
    std::string reason = MakeFolder(path_.parent_path());
    if (reason.empty()) reason = WriteWholeFile(path_.string(), text, "kept settings").reason;
    return reason;
}

}  // namespace quadrake
