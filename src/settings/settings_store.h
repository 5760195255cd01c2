#pragma once
// Where the kept settings lie between runs: the place each host gives (the desktop's file, the
// browser's local storage), read whole and written whole.

#include <filesystem>
#include <string>

namespace quadrake {

// What a store held.
struct StoredSettings {
    bool missing = false;  // nothing kept yet: a first run
    std::string text;
    std::string reason;  // why it cannot be read; empty when it was
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The store as messages name it (a file's path, shown quoted where it needs it).
    virtual std::string Name() const = 0;
    virtual StoredSettings Read() = 0;
    // Puts text in place of what the store holds, whole or not at all; the reason of a failure, or "".
    virtual std::string Write(const std::string& text) = 0;
};

// The longest settings text read; the text the game writes is a few hundred bytes.
inline constexpr std::size_t kLongestSettingsBytes = 1 << 16;

// The desktop's store: a file. Only a regular file is read (ReadFile), so that a FIFO or a device
// is passed over at once; it is written beside and renamed into place, its
// folder made, readable by the user alone, when missing.
class SettingsFile : public SettingsStore {
public:
    explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}
    std::string Name() const override;
    StoredSettings Read() override;
    std::string Write(const std::string& text) override;

private:
    std::filesystem::path path_;
};

}  // namespace quadrake
