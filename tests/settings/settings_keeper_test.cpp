// The kept settings' file: read once, written back whole when the menu leaves other settings, a
// missing file quietly a first run, and anything wrong with it one line naming it, never more.

#include "settings/settings_keeper.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "extras/player_kinds.h"
#include "settings/settings_format.h"
#include "support/scratch_dir.h"

namespace quadrake {
namespace {

using testing::ScratchDir;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

KeptSettings ThreePlayers() {
    KeptSettings settings;
    settings.numPlayers = 3;
    settings.missileColour = std::array<float, 5>{0, 9, 10, 11, 12};
    settings.playerType = std::array<float, 5>{0, kHumanType, kSharpType, kEasyType, kHumanType};
    settings.gravity = 3.7f;
    settings.traceOn = true;
    settings.erosionFactor = 0.9f;
    settings.matchLength = 3;
    return settings;
}

// The lines a step wrote on standard error.
template <typename Step>
std::vector<std::string> ErrorLines(Step step) {
    ::testing::internal::CaptureStderr();
    step();
    const std::string text = ::testing::internal::GetCapturedStderr();
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start) + " (no line end)");
    return lines;
}

TEST(SettingsKeeper, AFirstRunReadsNothingQuietlyAndMakesTheFoldersForItsUserAlone) {
    ScratchDir dir("keeper-first");
    const std::filesystem::path path = dir.Path() / "config" / "quadrake" / "settings.json";
    std::optional<SettingsKeeper> keeper;
    EXPECT_TRUE(ErrorLines([&] { keeper.emplace(path); }).empty());
    EXPECT_TRUE(keeper->Kept() == KeptSettings{});
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "config"));

    EXPECT_TRUE(ErrorLines([&] { keeper->Keep(ThreePlayers()); }).empty());
    for (const auto& folder : {dir.Path() / "config", dir.Path() / "config" / "quadrake"}) {
        struct stat status {};
        ASSERT_EQ(::stat(folder.c_str(), &status), 0) << folder;
        EXPECT_EQ(status.st_mode & 0777, 0700U) << folder;
    }
    const nlohmann::json written = nlohmann::json::parse(ReadFile(path));
    EXPECT_EQ(written["version"], 1);
    EXPECT_EQ(written["numPlayers"], 3);
    EXPECT_TRUE(SettingsKeeper(path).Kept() == ThreePlayers());
}

TEST(SettingsKeeper, WritesOnlyWhenTheSettingsDifferFromTheFilesAndKeepsWhatItDoesNotKnow) {
    ScratchDir dir("keeper-changes");
    nlohmann::json object = KeptSettingsJson(ThreePlayers());
    object["version"] = 2;
    object["wind"] = {{"shown", true}};
    const std::filesystem::path path = dir.Write("settings.json", object.dump());
    const std::string asWritten = ReadFile(path);

    SettingsKeeper keeper(path);
    EXPECT_TRUE(keeper.Kept() == ThreePlayers());
    keeper.Keep(ThreePlayers());
    EXPECT_EQ(ReadFile(path), asWritten) << "the same settings written again";

    KeptSettings changed = ThreePlayers();
    changed.gravity = 3.8f;
    keeper.Keep(changed);
    const nlohmann::json rewritten = nlohmann::json::parse(ReadFile(path));
    EXPECT_EQ(rewritten["wind"]["shown"], true);
    EXPECT_EQ(rewritten["version"], 2);
    EXPECT_TRUE(SettingsKeeper(path).Kept() == changed);

    // What it wrote last is what it compares with: the same settings again write nothing.
    dir.Write("settings.json", "changed by hand");
    keeper.Keep(changed);
    EXPECT_EQ(ReadFile(path), "changed by hand");
}

// A file that cannot be used gives what makes sense of it and one line naming it; the next write
// puts good settings in its place.
TEST(SettingsKeeper, AFileThatMakesNoSenseIsToldInOneLineAndReplacedByTheNextSettings) {
    struct Case {
        const char* name;
        std::string text;
        const char* told;  // a part of the line
        bool gravityKept;  // the file's gravity of 5 is taken
    };
    const std::vector<Case> cases{
        {"corrupt", R"({"gravity": 5, "numPlayers": )", "kept settings ignored: not a JSON object", false},
        {"not an object", "[5]", "kept settings ignored: not a JSON object", false},
        {"wrong type", R"({"gravity": 5, "numPlayers": "three"})",
         "kept settings ignored: numPlayers is not a whole number from 2 to 4", true},
        {"out of range", R"({"gravity": 5, "matchLength": 12, "trace": 1})",
         "kept settings ignored: trace is not true or false; matchLength is not a whole number from 1 to 9",
         true},
        {"too long", R"({"gravity": 5})" + std::string(kLongestSettingsBytes, ' '),
         "kept settings ignored: longer than 65536 bytes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("keeper-bad");
        const std::filesystem::path path = dir.Write("settings.json", c.text);
        std::optional<SettingsKeeper> keeper;
        const std::vector<std::string> lines = ErrorLines([&] { keeper.emplace(path); });
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_EQ(lines[0].rfind("quadrake: " + path.string() + ": ", 0), 0U) << lines[0];
        EXPECT_NE(lines[0].find(c.told), std::string::npos) << lines[0];
        EXPECT_EQ(keeper->Kept().gravity.has_value(), c.gravityKept);

        EXPECT_TRUE(ErrorLines([&] { keeper->Keep(ThreePlayers()); }).empty());
        EXPECT_TRUE(SettingsKeeper(path).Kept() == ThreePlayers());
    }
}

TEST(SettingsKeeper, SomethingOtherThanAFileIsPassedOverAtOnce) {
    ScratchDir dir("keeper-not-a-file");
    const std::filesystem::path fifo = dir.Path() / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir.Path() / "folder.json");
    for (const auto& path : {fifo, dir.Path() / "folder.json"}) {
        SCOPED_TRACE(path);
        std::optional<SettingsKeeper> keeper;
        const std::vector<std::string> lines = ErrorLines([&] { keeper.emplace(path); });
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_NE(lines[0].find(path.string() + ": kept settings ignored: not a regular file"),
                  std::string::npos)
            << lines[0];
        EXPECT_TRUE(keeper->Kept() == KeptSettings{});
    }
}

// The game goes on: the first write that fails is one line, and no later one is tried.
TEST(SettingsKeeper, AFileThatCannotBeWrittenIsToldOnce) {
    ScratchDir dir("keeper-unwritable");
    const std::filesystem::path aFile = dir.Write("a-file", "not a folder");
    std::filesystem::create_directories(dir.Path() / "quadrake" / "settings.json");
    struct Case {
        std::filesystem::path path;
        const char* reason;
    };
    const std::vector<Case> cases{
        {aFile / "quadrake" / "settings.json", "Not a directory"},
        {dir.Path() / "quadrake" / "settings.json", "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::optional<SettingsKeeper> keeper;
        ErrorLines([&] { keeper.emplace(c.path); });
        const std::vector<std::string> lines = ErrorLines([&] { keeper->Keep(ThreePlayers()); });
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_EQ(lines[0], "quadrake: " + c.path.string() + ": cannot write the kept settings: " + c.reason);
        KeptSettings other = ThreePlayers();
        other.numPlayers = 4;
        EXPECT_TRUE(ErrorLines([&] { keeper->Keep(other); }).empty());
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "quadrake")) {
        left.push_back(entry.path().filename());
    }
    EXPECT_EQ(left, std::vector<std::string>{"settings.json"}) << "a file left beside the folder in the way";
}

}  // namespace
}  // namespace quadrake
