#include "headless/sound_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "files/shown_text.h"

namespace quadrake {

namespace {

// Samples are written in batches of this many bytes.
constexpr std::size_t kBatchBytes = 1 << 16;

}  // namespace

SoundFile::SoundFile(const std::string& path, const std::optional<std::string>& scriptPath,
                     const std::vector<RunOutput>& others, int rate, std::uint64_t mostDataBytes)
    : opened_{path, "sound", ""}, rate_(rate), mostDataBytes_(mostDataBytes) {
    const std::string option = "--sound-out: " + ShownName(path);
    if (scriptPath && NamesSameFile(path, *scriptPath))
        throw OutputRefused(option + " is the script being played");
    for (const RunOutput& other : others) {
        if (NamesSameFile(path, other.path)) throw OutputRefused(option + " is " + other.what);
    }
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } else {
        // Created exclusively: a file that appeared since (or a link, even one to nothing) is kept.
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno == EEXIST)
            throw OutputRefused(option + " already exists, and the sound never overwrites a file");
        regular_ = fd_ >= 0;
    }
    if (fd_ < 0) {
        opened_.reason = std::strerror(errno);
        return;
    }
    // Sizes as large as the file may grow until Close puts in the true ones; a FIFO keeps them.
    pending_ = WavHeader(static_cast<std::uint32_t>(mostDataBytes_), rate_);
}

// A new file that the game never began to fill (the run was refused) is not left behind.
SoundFile::~SoundFile() {
    if (fd_ < 0) return;
    ::close(fd_);
    if (regular_ && !flushed_) ::unlink(opened_.path.c_str());
}

FileWrite SoundFile::Append(const std::int16_t* samples, std::size_t count) {
    if (full_) return Result();
    const std::uint64_t room = (mostDataBytes_ - dataBytes_) / 2;
    const std::size_t taken = static_cast<std::size_t>(std::min<std::uint64_t>(count, room));
    AppendWavSamples(pending_, samples, taken);
    dataBytes_ += 2 * static_cast<std::uint64_t>(taken);
    std::string reason = pending_.size() >= kBatchBytes ? Flush() : "";
    if (reason.empty() && taken < count) {
        full_ = true;
        reason =
            "the longest sound a WAV file holds (4 GiB) is reached: the rest of the game's sound is left out";
    }
    return Result(std::move(reason));
}

std::string SoundFile::Flush() {
    std::string reason = WriteAll(fd_, pending_);
    pending_.clear();
    flushed_ = true;
    return reason;
}

FileWrite SoundFile::Close() {
    std::string reason = Flush();
    if (reason.empty() && regular_) {
        const std::string header = WavHeader(static_cast<std::uint32_t>(dataBytes_), rate_);
        if (::pwrite(fd_, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
            reason = std::strerror(errno);
        if (reason.empty() && ::fsync(fd_) != 0) reason = std::strerror(errno);
    }
    if (::close(fd_) != 0 && reason.empty()) reason = std::strerror(errno);
    fd_ = -1;
    return Result(std::move(reason));
}

}  // namespace quadrake
