#pragma once
// The browser's stores in the page's localStorage: the kept settings in one entry, the same text
// the desktop keeps in its file; each network room's seat token in an entry of its own.

#include "net/seat_tokens.h"
#include "settings/settings_store.h"

namespace quadrake {

class LocalStorageSettings : public SettingsStore {
public:
    std::string Name() const override;
    StoredSettings Read() override;
    std::string Write(const std::string& text) override;
};

class LocalStorageTokens : public SeatTokens {
public:
    std::optional<std::string> Token(const std::string& room) override;
    std::string Keep(const std::string& room, const std::string& token) override;
    std::string Name() const override;
};

}  // namespace quadrake
