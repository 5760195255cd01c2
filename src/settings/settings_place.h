#pragma once
// Where the kept settings lie: quadrake/settings.json in the user's folder of configuration files.

#include <filesystem>
#include <optional>

namespace quadrake {

// The settings file under configHome (the value of XDG_CONFIG_HOME), or under home's .config
// when configHome is unset, empty or relative (a relative one is ignored, as the desktop's base
// directories are read); none when home is unset, empty or relative too.
std::optional<std::filesystem::path> KeptSettingsPath(const char* configHome, const char* home);

}  // namespace quadrake
