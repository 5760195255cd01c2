#include "replay/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/shown_text.h"
#include "replay/script.h"

namespace quadrake {

namespace {

[[noreturn]] void RefuseTaken(const std::string& path) {
    throw RecordingRefused("--record: " + ShownName(path) +
                           " already exists, and a recording never overwrites a file");
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

RecordingFile::RecordingFile(const std::string& path, const std::optional<std::string>& scriptPath)
    : opened_{path, "recording", ""} {
    struct stat target {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    struct stat script {};
    if (exists && scriptPath && ::stat(scriptPath->c_str(), &script) == 0 && SameFile(script, target)) {
        throw RecordingRefused("--record: " + ShownName(path) + " is the script being played");
    }
    if (exists && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) opened_.reason = std::strerror(errno);
        return;
    }
    const std::string statePath = path + ".state.json";
    struct stat state {};
    if (::lstat(statePath.c_str(), &state) == 0) RefuseTaken(statePath);
    // Created exclusively: a file that appeared since (or a link, even one to nothing) is kept.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        if (errno == EEXIST) RefuseTaken(path);
        opened_.reason = std::strerror(errno);
        return;
    }
    regular_ = true;
    statePath_ = statePath;
}

// A new recording that the game never began (no window could be opened) is not left behind.
RecordingFile::~RecordingFile() {
    if (fd_ < 0) return;
    ::close(fd_);
    if (regular_ && length_ == 0) ::unlink(opened_.path.c_str());
}

FileWrite RecordingFile::Append(std::string_view lines) {
    // Past the longest script the game reads, the recording would not replay: it stops before.
    if (static_cast<std::size_t>(length_) + lines.size() > kLongestScriptBytes) {
        return Result("longer than the longest script the game replays");
    }
    if (std::string reason = WriteAll(fd_, lines); !reason.empty()) {
        // Back to the last whole batch: a line cut short could be another line of a script.
        if (regular_ && ::ftruncate(fd_, length_) == 0) ::lseek(fd_, length_, SEEK_SET);
        return Result(std::move(reason));
    }
    length_ += static_cast<off_t>(lines.size());
    return Result();
}

FileWrite RecordingFile::CutTo(off_t length) {
    if (!regular_) return Result("not a regular file, which cannot be cut back");
    if (::ftruncate(fd_, length) != 0 || ::lseek(fd_, length, SEEK_SET) < 0)
        return Result(std::strerror(errno));
    length_ = length;
    return Result();
}

FileWrite RecordingFile::Close() {
    std::string reason;
    if (regular_ && ::fsync(fd_) != 0) reason = std::strerror(errno);
    if (::close(fd_) != 0 && reason.empty()) reason = std::strerror(errno);
    fd_ = -1;
    return Result(std::move(reason));
}

}  // namespace quadrake
