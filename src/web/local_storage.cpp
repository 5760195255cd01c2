#include "web/local_storage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace quadrake {

namespace {

// The entry's key; Name() shows it.
constexpr const char* kSettingsKey = "quadrake-settings";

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

std::string LocalStorageSettings::Write(const std::string& text) {
    const JsText reason(JsWriteEntry(kSettingsKey, text.c_str()), &std::free);
    return reason ? std::string(reason.get()) : std::string();
}

}  // namespace quadrake
