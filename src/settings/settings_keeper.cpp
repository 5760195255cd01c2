#include "settings/settings_keeper.h"

#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "extras/online_fields.h"
#include "files/file_write.h"
#include "files/shown_text.h"
#include "settings/settings_format.h"

namespace quadrake {

namespace {

// The version of the file this program writes. It reads every version alike, taking the fields
// it knows, so a later version that only adds fields needs no new number.
constexpr int kSettingsVersion = 1;
constexpr const char* kServerField = "server";

// The server the file holds, read into server, or why it is left out.
std::optional<std::string> ReadServer(const nlohmann::json& object, std::string& server) {
    const auto field = object.find(kServerField);
    if (field == object.end()) return std::nullopt;
    if (field->is_string() && FieldHolds(OnlineField::Server, field->get<std::string>())) {
        server = field->get<std::string>();
        return std::nullopt;
    }
    return std::string(kServerField) + " is not an address the ONLINE page holds";
}

// The settings, and the server when there is one.
nlohmann::json KeptJson(const KeptSettings& settings, const std::string& server) {
    nlohmann::json object = KeptSettingsJson(settings);
    if (!server.empty()) object[kServerField] = server;
    return object;
}

// The text as the game writes it: one field a line, each value as short as JSON writes it, so
// that it is never much longer than the text it was read from.
std::string SettingsFileText(const nlohmann::json& object) {
    std::string text = "{";
    for (auto field = object.begin(); field != object.end(); ++field) {
        text += (field == object.begin() ? "\n    " : ",\n    ") + nlohmann::json(field.key()).dump() + ": " +
                field.value().dump();
    }
    return text + "\n}\n";
}

}  // namespace

SettingsKeeper::SettingsKeeper(std::unique_ptr<SettingsStore> store) : store_(std::move(store)) {
    const StoredSettings file = store_->Read();
    if (file.missing) return;
    std::vector<std::string> problems{file.reason};
    bool wholeIgnored = true;
    if (file.reason.empty()) {
        KeptSettingsRead read = ReadKeptSettings(file.text);
        kept_ = read.settings;
        object_ = std::move(read.object);
        problems = std::move(read.problems);
        wholeIgnored = read.wholeIgnored;
        if (std::optional<std::string> problem = ReadServer(object_, server_)) problems.push_back(*problem);
    }
    if (problems.empty()) return;
    std::string told;
    for (const std::string& problem : problems) told += (told.empty() ? "" : "; ") + problem;
    std::cerr << "quadrake: " << ShownName(store_->Name())
              << (wholeIgnored ? ": kept settings ignored: " : ": the game's own value taken where ") << told
              << '\n';
}

void SettingsKeeper::Keep(const KeptSettings& settings, const std::string& server) {
    if (failed_ || (settings == kept_ && server == server_)) return;
    nlohmann::json object = object_;
    object.erase(kServerField);
    object.update(KeptJson(settings, server));
    if (!object.contains("version")) object["version"] = kSettingsVersion;
    std::string text = SettingsFileText(object);
    // Never longer than the game reads back: the fields of a later version give way.
    if (text.size() > kLongestSettingsBytes) {
        object = KeptJson(settings, server);
        object["version"] = kSettingsVersion;
        text = SettingsFileText(object);
        std::cerr << "quadrake: " << ShownName(store_->Name())
                  << ": the fields this version does not know are left out: with them the file would be "
                     "longer than "
                  << kLongestSettingsBytes << " bytes\n";
    }
    const FileWrite write{store_->Name(), "kept settings", store_->Write(text)};
    if (Report(write) != 0) {
        failed_ = true;
        return;
    }
    kept_ = settings;
    server_ = server;
    object_ = std::move(object);
}

}  // namespace quadrake
