#pragma once
// The kept settings of one run in the window: read from their file before the game starts and
// written back when the menu is left with other settings than the file holds.

#include <filesystem>

#include <nlohmann/json.hpp>

#include "state/kept_settings.h"

namespace quadrake {

// The longest settings file read; the file the game writes is a few hundred bytes.
inline constexpr std::size_t kLongestSettingsBytes = 1 << 16;

class SettingsKeeper {
public:
    // Reads the file at path. A missing file is a first run: no settings, and nothing said. A
    // file that cannot be read or is no JSON object gives no settings, one with fields that make
    // no sense gives the others; either is told in one line on standard error naming the file.
    explicit SettingsKeeper(std::filesystem::path path);

    // The settings the file holds, as far as they make sense.
    const KeptSettings& Kept() const { return kept_; }

    // Writes the file when settings differ from those it holds, whole or not at all, keeping the
    // fields it holds that this version does not know; a missing folder is made, readable by the
    // user alone. A write that fails is told in one line on standard error, and no later one is
    // tried: the game goes on without keeping its settings.
    void Keep(const KeptSettings& settings);

private:
    std::filesystem::path path_;
    KeptSettings kept_;
    nlohmann::json object_ = nlohmann::json::object();  // the file's object, as read or written
    bool failed_ = false;
};

}  // namespace quadrake
