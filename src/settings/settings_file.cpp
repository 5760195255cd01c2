#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "files/file_read.h"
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
    FileRead file = ReadFile(path_.string(), kLongestSettingsBytes, FileKinds::RegularOnly);
    return {file.missing, std::move(file.bytes), std::move(file.reason)};
}

std::string SettingsFile::Write(const std::string& text) {
    std::string reason = MakeFolder(path_.parent_path());
    if (reason.empty())
        reason = WriteWholeFile(path_.string(), text, "kept settings", Replacing::OwnFile).reason;
    return reason;
}

}  // namespace quadrake
