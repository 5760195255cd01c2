#pragma once
// The browser's store of the kept settings: one entry of the page's localStorage, the same text the
// desktop keeps in its file.

#include "settings/settings_store.h"

namespace quadrake {

class LocalStorageSettings : public SettingsStore {
public:
    std::string Name() const override;
    StoredSettings Read() override;
    std::string Write(const std::string& text) override;
};

}  // namespace quadrake
