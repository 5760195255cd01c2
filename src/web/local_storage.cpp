#include "web/local_storage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "net/protocol.h"

namespace quadrake {

namespace {

// The settings' entry's key; Name() shows it.
constexpr const char* kSettingsKey = "quadrake-settings";
// A seat token's entry's key: this, then the room's key (CODE@HOST:PORT).
constexpr const char* kSeatKeyStart = "quadrake-seat ";

// The page's own JavaScript below is laid out as JavaScript, not by clang-format.
// clang-format off
// What the entry holds: kMissing, or 1 and its text, or kFailed and the reason (a page whose
// storage is switched off or refused throws on any use of it). The text is malloc'ed, for the
// caller to free.
constexpr int kMissing = 0;
constexpr int kFailed = 2;
EM_JS(int, JsReadEntry, (const char* key, char** text), {
    let entry;
    let status = 1;
    try {
        entry = window.localStorage.getItem(UTF8ToString(key));
        if (entry === null) return 0;
    } catch (error) {
        entry = String(error && error.name ? error.name : error);
        status = 2;
    }
    HEAPU32[text >> 2] = allocateUTF8(entry);
    return status;
});

// Puts the text in the entry; the reason of a failure (malloc'ed), or null.
EM_JS(char*, JsWriteEntry, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 0;
    } catch (error) {
        return allocateUTF8(String(error && error.name ? error.name : error));
    }
});
// clang-format on

using JsText = std::unique_ptr<char, decltype(&std::free)>;

std::string WriteEntry(const std::string& key, const std::string& text) {
    const JsText reason(JsWriteEntry(key.c_str(), text.c_str()), &std::free);
    return reason ? std::string(reason.get()) : std::string();
}

}  // namespace

std::string LocalStorageSettings::Name() const { return std::string("localStorage:") + kSettingsKey; }

StoredSettings LocalStorageSettings::Read() {
    StoredSettings stored;
    char* raw = nullptr;
    const int status = JsReadEntry(kSettingsKey, &raw);
    const JsText text(raw, &std::free);
    if (status == kMissing) {
        stored.missing = true;
    } else if (status == kFailed) {
        stored.reason = text.get();
    } else if (std::strlen(text.get()) > kLongestSettingsBytes) {
        stored.reason = "longer than " + std::to_string(kLongestSettingsBytes) + " bytes";
    } else {
        stored.text = text.get();
    }
    return stored;
}

std::string LocalStorageSettings::Write(const std::string& text) { return WriteEntry(kSettingsKey, text); }

// An entry that does not read, or holds no token, keeps no seat.
std::optional<std::string> LocalStorageTokens::Token(const std::string& room) {
    char* raw = nullptr;
    const int status = JsReadEntry((kSeatKeyStart + room).c_str(), &raw);
    const JsText text(raw, &std::free);
    if (status == kMissing || status == kFailed || !IsSeatToken(text.get())) return std::nullopt;
    return std::string(text.get());
}

std::string LocalStorageTokens::Keep(const std::string& room, const std::string& token) {
    return WriteEntry(kSeatKeyStart + room, token);
}

std::string LocalStorageTokens::Name() const { return "localStorage"; }

}  // namespace quadrake
