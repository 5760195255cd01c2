/*
 * Keeps the settings as one text file, without parsing it. Read passes on whether the file is
 * missing, its bytes and any reason for failure; Write makes the folder first and returns an empty
 * string on success.
 */
#include <utility>

#include "files/file_read.h"
#include "files/file_write.h"
#include "settings/settings_store.h"

namespace quadrake {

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
