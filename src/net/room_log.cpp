/*
 * Keeps a room's recording in an append-only file, with length_ marking the end of the last batch
 * written whole. Create and Resume return an object either way: a refused one has descriptor -1
 * and leaves its reason in the caller's string. Append moves length_ on only after a full write
 * and cuts the file back to it after a failed one, and Lines reads no further than it. Each open
 * descriptor has one owner, which closes it.
 */
#include "net/room_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/file_read.h"
#include "replay/script.h"

namespace quadrake {

namespace {

std::string LogPath(const std::string& dir, const std::string& code) { return dir + "/" + code + ".log"; }

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\n");
    return text;
}

}  // namespace

std::vector<std::string> WholeLines(std::string_view text) {
    // A line counts only once its newline is found: "a\nb" gives just "a", and "\n" gives one
    // empty line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

RoomLog RoomLog::Create(const std::string& dir, const std::string& code,
                        const std::vector<std::string>& firstLines, std::string& reason) {
    const std::string path = LogPath(dir, code);
    // O_EXCL makes the open fail when the name exists, so another room's log is not overwritten.
    // O_APPEND puts each write at the file's current end; without it, a write after a cut would
    // start at the old offset and leave a gap of zero bytes.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = std::strerror(errno);
        return RoomLog(path, -1, 0);
    }
    RoomLog log(path, fd, 0);
    if (FileWrite write = log.Append(firstLines); write.Failed()) {
        reason = write.reason;
        ::unlink(path.c_str());
        return RoomLog(path, -1, 0);
    }
    return log;
}

RoomLog RoomLog::Resume(const std::string& dir, const std::string& code, std::vector<std::string>& lines,
                        std::string& reason) {
    const std::string path = LogPath(dir, code);
    const FileRead read = ReadFile(path, kLongestScriptBytes, FileKinds::RegularOnly);
    if (!read.reason.empty()) {
        reason = read.reason;
        return RoomLog(path, -1, 0);
    }
    lines = WholeLines(read.bytes);
    // For "ab\ncd" the last newline is at 2, so 3 bytes stay and "cd" is cut. With no newline,
    // npos + 1 wraps round to 0.
    const std::size_t whole = read.bytes.rfind('\n') + 1;  // 0 when no line is whole
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(whole)) != 0) {
        reason = std::strerror(errno);
        // No RoomLog owns the descriptor yet, so it is closed by hand, after errno has been read,
        // since close may change it.
        if (fd >= 0) ::close(fd);
        return RoomLog(path, -1, 0);
    }
    return RoomLog(path, fd, static_cast<std::int64_t>(whole));
}

RoomLog::RoomLog(RoomLog&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), length_(other.length_) {
    // The moved-from object must give up the descriptor, or its destructor would close the file
    // under the new owner.
    other.fd_ = -1;
}

RoomLog& RoomLog::operator=(RoomLog&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        path_ = std::move(other.path_);
        fd_ = other.fd_;
        length_ = other.length_;
        other.fd_ = -1;
    }
    return *this;
}

RoomLog::~RoomLog() {
    if (fd_ >= 0) ::close(fd_);
}

FileWrite RoomLog::Append(const std::vector<std::string>& lines) {
    FileWrite result{path_, "room's log", ""};
    const std::string text = Joined(lines);
    // Past the longest script the game reads, the log would no longer replay.
    if (static_cast<std::size_t>(length_) + text.size() > kLongestScriptBytes) {
        result.reason = "longer than the longest script the game replays";
        return result;
    }
    if (std::string reason = WriteAll(fd_, text); !reason.empty()) {
        // Back to the last whole batch: a line cut short could read as another line.
        [[maybe_unused]] const int cut = ::ftruncate(fd_, static_cast<off_t>(length_));
        result.reason = std::move(reason);
        return result;
    }
    length_ += static_cast<std::int64_t>(text.size());
    return result;
}

std::vector<std::string> RoomLog::Lines(std::string& reason) const {
    const FileRead read = ReadFile(path_, kLongestScriptBytes, FileKinds::RegularOnly);
    reason = read.reason;
    // A count past the end of what was read is clamped by substr, so a short or empty read does
    // not throw.
    return WholeLines(std::string_view(read.bytes).substr(0, static_cast<std::size_t>(length_)));
}

void RoomLog::Flush() const {
    if (fd_ >= 0) ::fsync(fd_);
}

}  // namespace quadrake
