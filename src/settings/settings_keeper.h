#pragma once
// The kept settings of one run: read from their store before the game starts and written back
// when the menu is left with other settings than the store holds; beside them the server the
// ONLINE page offers, which is no setting of the game (no recording or room carries it).

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "settings/settings_store.h"
#include "state/kept_settings.h"

namespace quadrake {

class SettingsKeeper {
public:
    // Reads the store. Nothing kept is a first run: no settings, and nothing said. A text that
    // cannot be read or is no JSON object gives no settings, one with fields that make no sense
    // gives the others; either is told in one line on standard error naming the store.
    explicit SettingsKeeper(std::unique_ptr<SettingsStore> store);

    // The settings the file holds, as far as they make sense.
    const KeptSettings& Kept() const { return kept_; }
    // The server's address the file holds (its "server" field); empty when none.
    const std::string& Server() const { return server_; }

    // Writes the store when settings or the server differ from those it holds, whole or not at
    // all, keeping the fields it holds that this version does not know; an empty server is none. A
    // write that fails is told in one line on standard error, and no later one is tried: the game
    // goes on without keeping its settings.
    void Keep(const KeptSettings& settings, const std::string& server);

private:
    std::unique_ptr<SettingsStore> store_;
    KeptSettings kept_;
    std::string server_;
    nlohmann::json object_ = nlohmann::json::object();  // the store's object, as read or written
    bool failed_ = false;
};

}  // namespace quadrake
