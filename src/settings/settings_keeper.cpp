#include "settings/settings_keeper.h"

#include <iostream>
#include <string>
#include <utility>

#include "files/file_write.h"
#include "files/shown_text.h"
#include "settings/settings_format.h"

namespace quadrake {

namespace {

// The version of the file this program writes. It reads every version alike, taking the fields
// it knows, so a later version that only adds fields needs no new number.
constexpr int kSettingsVersion = 1;

}  // namespace

SettingsKeeper::SettingsKeeper(std::unique_ptr<SettingsStore> store) : store_(std::move(store)) {
    const StoredSettings file = store_->Read();
    if (file.missing) return;
    std::string problems = file.reason;
    if (problems.empty()) {
        KeptSettingsRead read = ReadKeptSettings(file.text);
        kept_ = read.settings;
        object_ = std::move(read.object);
        for (const std::string& problem : read.problems) problems += (problems.empty() ? "" : "; ") + problem;
    }
    if (!problems.empty()) {
        std::cerr << "quadrake: " << ShownName(store_->Name()) << ": kept settings ignored: " << problems
                  << '\n';
    }
}

void SettingsKeeper::Keep(const KeptSettings& settings) {
    if (failed_ || settings == kept_) return;
    nlohmann::json object = object_;
    object.update(KeptSettingsJson(settings));
    if (!object.contains("version")) object["version"] = kSettingsVersion;
    const FileWrite write{store_->Name(), "kept settings", store_->Write(object.dump(4) + "\n")};
    if (Report(write) != 0) {
        failed_ = true;
        return;
    }
    kept_ = settings;
    object_ = std::move(object);
}

}  // namespace quadrake
