#include "settings/settings_keeper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "output/file_write.h"
#include "output/shown_text.h"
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

// The file as the game writes it: one field a line, each value as short as JSON writes it, so
// that the file is never much longer than the text it was read from.
std::string SettingsFileText(const nlohmann::json& object) {
    std::string text = "{";
    for (auto field = object.begin(); field != object.end(); ++field) {
        text += (field == object.begin() ? "\n    " : ",\n    ") + nlohmann::json(field.key()).dump() + ": " +
                field.value().dump();
    }
    return text + "\n}\n";
}

}  // namespace

SettingsKeeper::SettingsKeeper(std::filesystem::path path) : path_(std::move(path)) {
    const SettingsFile file = ReadSettingsFile(path_.string());
    if (file.missing) return;
    std::vector<std::string> problems{file.reason};
    bool wholeIgnored = true;
    if (file.reason.empty()) {
        KeptSettingsRead read = ReadKeptSettings(file.text);
        kept_ = read.settings;
        object_ = std::move(read.object);
        problems = std::move(read.problems);
        wholeIgnored = read.wholeIgnored;
    }
    if (problems.empty()) return;
    std::string told;
    for (const std::string& problem : problems) told += (told.empty() ? "" : "; ") + problem;
    std::cerr << "quadrake: " << ShownName(path_.string())
              << (wholeIgnored ? ": kept settings ignored: " : ": the game's own value taken where ") << told
              << '\n';
}

void SettingsKeeper::Keep(const KeptSettings& settings) {
    if (failed_ || settings == kept_) return;
    nlohmann::json object = object_;
    object.update(KeptSettingsJson(settings));
    if (!object.contains("version")) object["version"] = kSettingsVersion;
    std::string text = SettingsFileText(object);
    // Never longer than the game reads back: the fields of a later version give way.
    if (text.size() > kLongestSettingsBytes) {
        object = KeptSettingsJson(settings);
        object["version"] = kSettingsVersion;
        text = SettingsFileText(object);
        std::cerr << "quadrake: " << ShownName(path_.string())
                  << ": the fields this version does not know are left out: with them the file would be "
                     "longer than "
                  << kLongestSettingsBytes << " bytes\n";
    }
    FileWrite write{path_.string(), "kept settings", MakeFolder(path_.parent_path())};
    if (!write.Failed()) write = WriteWholeFile(path_.string(), text, "kept settings", Replacing::OwnFile);
    if (Report(write) != 0) {
        failed_ = true;
        return;
    }
    kept_ = settings;
    object_ = std::move(object);
}

}  // namespace quadrake
