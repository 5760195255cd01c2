#include "files/file_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>

#include "files/shown_text.h"

namespace quadrake {

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMostLinks = 40;
// A temporary file of a dead process left alone for this long is no write in progress, even of a
// copy of the game whose process this one cannot see (another PID namespace sharing the folder).
constexpr std::time_t kStaleSeconds = 60;

constexpr std::string_view kTemporaryStart = ".quadrake-";
constexpr std::string_view kTemporaryEnd = ".tmp";

// The file that path leads to through symbolic links (path itself when it is none); false when
// the links go round or are too many.
bool FollowLinks(std::string& path) {
    for (int hops = 0; hops < kMostLinks; ++hops) {
        char target[4096];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        // Not a link, or nothing there (the write tells why it cannot make it).
        if (length < 0) return true;
        const std::filesystem::path named(std::string(target, static_cast<std::size_t>(length)));
        path = named.is_absolute() ? named.string()
                                   : (std::filesystem::path(path).parent_path() / named).string();
    }
    return false;
}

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
std::string CreateBeside(const std::string& path, Readers readers, std::string& temporary, int& fd) {
    static std::atomic<unsigned> count{0};
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    for (;;) {
        const std::string name = std::string(kTemporaryStart) + std::to_string(::getpid()) + "-" +
                                 std::to_string(count++) + std::string(kTemporaryEnd);
        temporary = (folder / name).string();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    readers == Readers::OwnerAlone ? 0600 : 0666);
        if (fd >= 0) return "";
        if (errno != EEXIST) return std::strerror(errno);
    }
}

// The process that made the temporary file of this name, when it is one of WriteWholeFile's.
std::optional<long> TemporaryMaker(std::string_view name) {
    if (name.substr(0, kTemporaryStart.size()) != kTemporaryStart) return std::nullopt;
    name.remove_prefix(kTemporaryStart.size());
    long pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc{} || pid <= 0 || end == name.data() || *end != '-') return std::nullopt;
    name.remove_prefix(static_cast<std::size_t>(end - name.data()) + 1);
    unsigned count = 0;
    const auto [countEnd, countError] = std::from_chars(name.data(), name.data() + name.size(), count);
    if (countError != std::errc{} || countEnd == name.data()) return std::nullopt;
    if (std::string_view(countEnd, static_cast<std::size_t>(name.data() + name.size() - countEnd)) !=
        kTemporaryEnd)
        return std::nullopt;
    return pid;
}

// Removes the temporary files in folder that a write killed on the way left: those of processes
// that are gone, untouched for a while. Those of live processes may be writes under way.
void RemoveStaleTemporaries(const std::filesystem::path& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<long> pid = TemporaryMaker(entry->d_name);
        if (!pid || *pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(*pid), 0) == 0 || errno != ESRCH) continue;
        struct stat status {};
        if (::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(status.st_mode) || now - status.st_mtime < kStaleSeconds) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Gives the temporary file the name path: over a regular file when replacing allows it, never
// over anything else. The reason of a failure, or "".
std::string PutInPlace(const std::string& temporary, const std::string& path, Replacing replacing) {
    if (replacing == Replacing::NoFile) {
#ifdef RENAME_NOREPLACE
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0)
            return std::strerror(errno);
        return "";
#else
        // The browser's C library has no renameat2; its file system holds this program alone,
        // so nothing can come between the look and the rename.
        struct stat existing {};
        if (::lstat(path.c_str(), &existing) == 0) return std::strerror(EEXIST);
        if (::rename(temporary.c_str(), path.c_str()) != 0) return std::strerror(errno);
        return "";
#endif
    }
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        return "not a regular file";
    if (::rename(temporary.c_str(), path.c_str()) != 0) return std::strerror(errno);
    return "";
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

FileWrite WriteWholeFile(const std::string& path, std::string_view bytes, std::string what,
                         Replacing replacing, Readers readers) {
    FileWrite result{path, std::move(what), ""};
    std::string file = path;
    if (!FollowLinks(file)) {
        result.reason = std::strerror(ELOOP);
        return result;
    }
    struct stat status {};
    const bool exists = ::lstat(file.c_str(), &status) == 0;
    if (exists && replacing == Replacing::NoFile) {
        result.reason = std::strerror(EEXIST);
        return result;
    }
    if (exists && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        result.reason = replacing == Replacing::AnyFile ? WriteInto(file, bytes) : "not a regular file";
        return result;
    }
    if (replacing == Replacing::OwnFile) RemoveStaleTemporaries(std::filesystem::path(file).parent_path());
    std::string temporary;
    int fd = -1;
    result.reason = CreateBeside(file, readers, temporary, fd);
    if (result.Failed()) return result;
    result.reason = WriteAll(fd, bytes);
    // On the disk before it takes the name: after a crash the name holds the old file or the new.
    if (result.reason.empty() && ::fsync(fd) != 0) result.reason = std::strerror(errno);
    if (::close(fd) != 0 && result.reason.empty()) result.reason = std::strerror(errno);
    if (result.reason.empty()) result.reason = PutInPlace(temporary, file, replacing);
    if (result.Failed()) ::unlink(temporary.c_str());
    return result;
}

std::string MakeFolder(const std::filesystem::path& folder) {
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
    }
    return "";
}

}  // namespace quadrake
