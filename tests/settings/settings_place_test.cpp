// Where the kept settings lie: under XDG_CONFIG_HOME when it is an absolute folder, else under
// the home's .config, else nowhere.

#include "settings/settings_place.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quadrake {
namespace {

// Calls KeptSettingsPath with pairs of folder values passed as arguments, so the real environment
// plays no part, and compares the path it gives, or its absence, with the table.
TEST(KeptSettingsPlace, TheConfigFolderIsTakenOnlyWhenItIsAbsolute) {
    struct Case {
        const char* configHome;
        const char* home;
        std::optional<std::string> path;
    };
    // An empty or relative config folder counts as unset and gives way to the home. The home must
    // be absolute too: the last row has two relative ones and gives no path.
    const std::vector<Case> cases{
        {"/home/ann/conf", "/home/ann", "/home/ann/conf/quadrake/settings.json"},
        {"/home/ann/conf/", "/home/ann", "/home/ann/conf/quadrake/settings.json"},
        {nullptr, "/home/ann", "/home/ann/.config/quadrake/settings.json"},
        {"", "/home/ann", "/home/ann/.config/quadrake/settings.json"},
        {"conf", "/home/ann", "/home/ann/.config/quadrake/settings.json"},
        {"./conf", "/home/ann", "/home/ann/.config/quadrake/settings.json"},
        {"/conf", nullptr, "/conf/quadrake/settings.json"},
        {nullptr, nullptr, std::nullopt},
        {"", "", std::nullopt},
        {"conf", "ann", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.configHome ? c.configHome : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        const auto path = KeptSettingsPath(c.configHome, c.home);
        // Past this point both paths are there or neither is, so c.path can be read below.
        ASSERT_EQ(path.has_value(), c.path.has_value());
        if (path) {
            EXPECT_EQ(path->lexically_normal().string(), *c.path);
        }
    }
}

}  // namespace
}  // namespace quadrake
