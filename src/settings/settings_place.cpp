/*
 * Works out the settings file's path from the two folder strings alone, without touching the disk.
 */
#include "settings/settings_place.h"

namespace quadrake {

namespace {

// The null test must come first; an empty string then fails because its first character is the
// terminator.
bool IsAbsolute(const char* folder) { return folder != nullptr && folder[0] == '/'; }

}  // namespace

std::optional<std::filesystem::path> KeptSettingsPath(const char* configHome, const char* home) {
    std::filesystem::path folder;
    if (IsAbsolute(configHome)) {
        folder = configHome;
    } else if (IsAbsolute(home)) {
        folder = std::filesystem::path(home) / ".config";
    } else {
        return std::nullopt;
    }
    return folder / "quadrake" / "settings.json";
}

}  // namespace quadrake
