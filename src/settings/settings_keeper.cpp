#include "settings/settings_keeper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>

#include "files/file_write.h"
#include "files/shown_text.h"
#include "settings/settings_format.h"

namespace quadrake {

namespace {

// The version of the file this program writes. It reads every version alike, taking the fields
// it knows, so a later version that only adds fields needs no new number.
constexpr int kSettingsVersion = 1;

struct SettingsFile {
    bool missing = false;
    std::string text;
    std::string reason;  // why it cannot be read; empty when it was
};

// The file's bytes. Only a regular file is read: a FIFO or a device is passed over at once,
// opened without waiting.
SettingsFile ReadSettingsFile(const std::string& path) {
    SettingsFile file;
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

SettingsKeeper::SettingsKeeper(std::filesystem::path path) : path_(std::move(path)) {
    const SettingsFile file = ReadSettingsFile(path_.string());
    if (file.missing) return;
    std::string problems = file.reason;
    if (problems.empty()) {
        KeptSettingsRead read = ReadKeptSettings(file.text);
        kept_ = read.settings;
        object_ = std::move(read.object);
        for (const std::string& problem : read.problems) problems += (problems.empty() ? "" : "; ") + problem;
    }
    if (!problems.empty()) {
        std::cerr << "quadrake: " << ShownName(path_.string()) << ": kept settings ignored: " << problems
                  << '\n';
    }
}

void SettingsKeeper::Keep(const KeptSettings& settings) {
    if (failed_ || settings == kept_) return;
    nlohmann::json object = object_;
    object.update(KeptSettingsJson(settings));
    if (!object.contains("version")) object["version"] = kSettingsVersion;
    FileWrite write{path_.string(), "kept settings", MakeFolder(path_.parent_path())};
    if (!write.Failed()) write = WriteWholeFile(path_.string(), object.dump(4) + "\n", "kept settings");
    if (Report(write) != 0) {
        failed_ = true;
        return;
    }
    kept_ = settings;
    object_ = std::move(object);
}

}  // namespace quadrake
