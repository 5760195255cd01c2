// The kept settings' file: read once, written back whole when the menu leaves other settings, a
// missing file quietly a first run, and anything wrong with it one line naming it, never more.

#include "settings/settings_keeper.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "extras/player_kinds.h"
#include "settings/settings_format.h"
#include "support/hang_guard.h"
#include "support/scratch_dir.h"

namespace quadrake {
namespace {

using testing::HangGuard;
using testing::ScratchDir;

// Returns the file's bytes unchanged. A file that cannot be opened gives an empty string rather
// than an error, so a caller that parses the result fails at the parse.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Settings that can be told from a default KeptSettings, so a test that reads them back knows they
// came from the file. The arrays have five places: place 0 stays 0 and places 1 to 4 hold values,
// the fourth too although numPlayers is 3.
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
    // The step has to run between the two capture calls. GoogleTest allows one capture of standard
    // error at a time, so a step must not call ErrorLines itself.
    step();
    const std::string text = ::testing::internal::GetCapturedStderr();
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each turn cuts out the text before one line end and goes on just after it. "a\nb\n" gives
    // "a" and "b"; an empty line counts as a line of its own.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    // A last line without its line end is marked, so that "a\nb" gives "a" and "b (no line end)".
    // The tests that compare whole lines then fail when the line end was not written.
    if (start < text.size()) lines.push_back(text.substr(start) + " (no line end)");
    return lines;
}

TEST(SettingsKeeper, AFirstRunReadsNothingQuietlyAndMakesTheFoldersForItsUserAlone) {
    ScratchDir dir("keeper-first");
    const std::filesystem::path path = dir.Path() / "config" / "quadrake" / "settings.json";
    // An optional lets the keeper be built inside the captured step, where the file is read, and
    // still be there afterwards for the checks and the write.
    std::optional<SettingsKeeper> keeper;
    EXPECT_TRUE(ErrorLines([&] { keeper.emplace(std::make_unique<SettingsFile>(path)); }).empty());
    EXPECT_TRUE(keeper->Kept() == KeptSettings{});
    // Reading alone must leave no trace: the folders are made by the first write, not by looking
    // for the file.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "config"));

    EXPECT_TRUE(ErrorLines([&] { keeper->Keep(ThreePlayers(), ""); }).empty());
    // Both levels are checked, because making the parent folder with wider rights would be easy to
    // overlook. The mask 0777 drops the file type bits from st_mode, leaving the rights to
    // compare.
    for (const auto& folder : {dir.Path() / "config", dir.Path() / "config" / "quadrake"}) {
        struct stat status {};
        ASSERT_EQ(::stat(folder.c_str(), &status), 0) << folder;
        EXPECT_EQ(status.st_mode & 0777, 0700U) << folder;
    }
    const nlohmann::json written = nlohmann::json::parse(ReadFile(path));
    EXPECT_EQ(written["version"], 1);
    EXPECT_EQ(written["numPlayers"], 3);
    // A second keeper reads the file afresh, so this compares what is on the disk and not what the
    // first keeper remembers.
    EXPECT_TRUE(SettingsKeeper(std::make_unique<SettingsFile>(path)).Kept() == ThreePlayers());
}

TEST(SettingsKeeper, WritesOnlyWhenTheSettingsDifferFromTheFilesAndKeepsWhatItDoesNotKnow) {
    ScratchDir dir("keeper-changes");
    nlohmann::json object = KeptSettingsJson(ThreePlayers());
    // A version above the 1 that a new file gets, and a field the settings do not have, stand for
    // a file written by a later game. Both must outlast a rewrite by this one.
    object["version"] = 2;
    object["wind"] = {{"shown", true}};
    const std::filesystem::path path = dir.Write("settings.json", object.dump());
    const std::string asWritten = ReadFile(path);

    SettingsKeeper keeper(std::make_unique<SettingsFile>(path));
    EXPECT_TRUE(keeper.Kept() == ThreePlayers());
    keeper.Keep(ThreePlayers(), "");
    EXPECT_EQ(ReadFile(path), asWritten) << "the same settings written again";

    KeptSettings changed = ThreePlayers();
    // One changed field is enough to cause a write. The checks after it show that the write merges
    // into the object that was read, instead of starting from an empty one.
    changed.gravity = 3.8f;
    keeper.Keep(changed, "");
    const nlohmann::json rewritten = nlohmann::json::parse(ReadFile(path));
    EXPECT_EQ(rewritten["wind"]["shown"], true);
    EXPECT_EQ(rewritten["version"], 2);
    EXPECT_TRUE(SettingsKeeper(std::make_unique<SettingsFile>(path)).Kept() == changed);

    // What it wrote last is what it compares with: the same settings again write nothing.
    dir.Write("settings.json", "changed by hand");
    // The file's text is no longer JSON, so a write of any kind would show. The keeper does not
    // look at the file again here: a change made from outside stays until the settings themselves
    // differ.
    keeper.Keep(changed, "");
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
    // Each text starts with a good gravity, so gravityKept tells the two outcomes apart: a file
    // refused as a whole loses it, while one bad field costs only that field. Two bad fields still
    // make one line, joined by a semicolon. The text that is too long is valid JSON of 14 bytes
    // followed by as many spaces as the limit allows, so its length alone is at fault.
    const std::vector<Case> cases{
        {"corrupt", R"({"gravity": 5, "numPlayers": )", "kept settings ignored: not a JSON object", false},
        {"not an object", "[5]", "kept settings ignored: not a JSON object", false},
        {"wrong type", R"({"gravity": 5, "numPlayers": "three"})",
         ": the game's own value taken where numPlayers is not a whole number from 2 to 4", true},
        {"out of range", R"({"gravity": 5, "matchLength": 12, "trace": 1})",
         ": the game's own value taken where trace is not true or false; matchLength is not a whole number "
         "from 1 to 9",
         true},
        {"too large for any number", R"({"gravity": 5, "erosionFactor": 1e400})",
         ": the game's own value taken where erosionFactor is not a number from 0.8 to 1", true},
        {"too long", R"({"gravity": 5})" + std::string(kLongestSettingsBytes, ' '),
         ": kept settings ignored: longer than 65536 bytes", false},
        {"nested too deep", R"({"gravity": 5, "later": )" + std::string(40, '[') + std::string(40, ']') + "}",
         ": kept settings ignored: nested deeper than 32 levels", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("keeper-bad");
        const std::filesystem::path path = dir.Write("settings.json", c.text);
        std::optional<SettingsKeeper> keeper;
        const std::vector<std::string> lines =
            ErrorLines([&] { keeper.emplace(std::make_unique<SettingsFile>(path)); });
        ASSERT_EQ(lines.size(), 1U);
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the line begins with the program's name and the path.
        EXPECT_EQ(lines[0].rfind("quadrake: " + path.string() + ": ", 0), 0U) << lines[0];
        EXPECT_NE(lines[0].find(c.told), std::string::npos) << lines[0];
        // A setting that was not taken from the file is an empty optional, not a number that
        // happens to equal the game's own value.
        EXPECT_EQ(keeper->Kept().gravity.has_value(), c.gravityKept);

        // A regular file with bad contents is no obstacle to writing: the keeper replaces it
        // without a further line, and the next read gives the new settings.
        EXPECT_TRUE(ErrorLines([&] { keeper->Keep(ThreePlayers(), ""); }).empty());
        EXPECT_TRUE(SettingsKeeper(std::make_unique<SettingsFile>(path)).Kept() == ThreePlayers());
    }
}

// Read and written alike: nothing waits on a FIFO, and neither it nor a folder is replaced.
TEST(SettingsKeeper, SomethingOtherThanAFileIsPassedOverAtOnce) {
    ScratchDir dir("keeper-not-a-file");
    const std::filesystem::path fifo = dir.Path() / "fifo.json";
    // Opening a FIFO for reading normally waits until something opens it for writing, and nothing
    // here ever does. The file's kind therefore has to be found out without such a wait.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir.Path() / "folder.json");
    // Reading refuses both for the same reason, but the write's reason differs: the folder gets
    // the system's own error text.
    const struct {
        std::filesystem::path path;
        const char* writeReason;
    } cases[] = {{fifo, "not a regular file"}, {dir.Path() / "folder.json", "Is a directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Made anew for each path, so that it covers the read and the write of that path alone.
        const HangGuard guard;
        std::optional<SettingsKeeper> keeper;
        const std::vector<std::string> lines =
            ErrorLines([&] { keeper.emplace(std::make_unique<SettingsFile>(c.path)); });
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_NE(lines[0].find(c.path.string() + ": kept settings ignored: not a regular file"),
                  std::string::npos)
            << lines[0];
        EXPECT_TRUE(keeper->Kept() == KeptSettings{});
        EXPECT_EQ(ErrorLines([&] { keeper->Keep(ThreePlayers(), ""); }),
                  std::vector<std::string>{"quadrake: " + c.path.string() +
                                           ": cannot write the kept settings: " + c.writeReason});
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "folder.json"));
    // Just the FIFO and the folder may be there: a refused write leaves no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

// A folder of links to the files kept elsewhere (as dotfile managers keep them) stays so: the
// file a link leads to gets the settings, written beside itself, and the link stays a link.
TEST(SettingsKeeper, ALinkIsWrittenThroughToTheFileItLeadsTo) {
    struct Case {
        const char* name;
        // The link's own path is taken from the scratch folder, but what it names is taken from
        // the folder the link lies in. From config, "../dotfiles/settings.json" leads to
        // dotfiles/settings.json.
        std::vector<std::pair<const char*, const char*>> links;  // link, and what it names
        const char* target;  // the file written, or nullptr when the write is refused
    };
    // The second link of a chain is resolved from its own folder: in dotfiles, "settings.json"
    // means dotfiles/settings.json. A link to a file not there yet must create that file. In the
    // last case the link names itself, so following it never ends and the system refuses.
    const std::vector<Case> cases{
        {"relative", {{"config/settings.json", "../dotfiles/settings.json"}}, "dotfiles/settings.json"},
        {"two links",
         {{"config/settings.json", "../dotfiles/link.json"}, {"dotfiles/link.json", "settings.json"}},
         "dotfiles/settings.json"},
        {"to nothing yet",
         {{"config/settings.json", "../dotfiles/new/settings.json"}},
         "dotfiles/new/settings.json"},
        {"round", {{"config/settings.json", "settings.json"}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("keeper-link");
        std::filesystem::create_directories(dir.Path() / "config");
        // The folder new is made but left empty, so in the case that uses it only the file is
        // absent.
        std::filesystem::create_directories(dir.Path() / "dotfiles" / "new");
        dir.Write("dotfiles/settings.json", R"({"gravity": 5})");
        // The first argument is the text stored in the link. It need not exist, which is how the
        // links to nothing and to themselves can be made.
        for (const auto& [link, target] : c.links) std::filesystem::create_symlink(target, dir.Path() / link);
        const std::filesystem::path path = dir.Path() / "config" / "settings.json";
        std::optional<SettingsKeeper> keeper;
        // What the read says is dropped here; only the write's lines are compared.
        ErrorLines([&] { keeper.emplace(std::make_unique<SettingsFile>(path)); });
        const std::vector<std::string> lines = ErrorLines([&] { keeper->Keep(ThreePlayers(), ""); });
        EXPECT_TRUE(std::filesystem::is_symlink(path));
        // One entry means the link alone: no temporary file was left beside the link instead of
        // beside the target.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() / "config"), {}), 1);
        if (c.target == nullptr) {
            EXPECT_EQ(lines, std::vector<std::string>{"quadrake: " + path.string() +
                                                      ": cannot write the kept settings: Too many levels of "
                                                      "symbolic links"});
            continue;
        }
        // The message after << is evaluated only when the check fails, and then there is a line,
        // so front() is never called on an empty list.
        EXPECT_TRUE(lines.empty()) << lines.front();
        // Read once by the target's own path and once through the link, to show that both lead to
        // the same settings.
        EXPECT_TRUE(SettingsKeeper(std::make_unique<SettingsFile>(dir.Path() / c.target)).Kept() ==
                    ThreePlayers());
        EXPECT_TRUE(SettingsKeeper(std::make_unique<SettingsFile>(path)).Kept() == ThreePlayers());
    }
}

// A write killed on its way leaves its temporary file; the next one takes away those of the
// game's that no live process may still be writing, and nothing else.
TEST(SettingsKeeper, TheGamesStaleTemporaryFilesBesideTheFileAreRemoved) {
    ScratchDir dir("keeper-stale");
    constexpr const char* kGone = "4194305";  // above the largest process number Linux gives
    // The parent process is certainly another process than this one and still running, as a second
    // game in the middle of a write would be.
    const std::string live = std::to_string(::getppid());
    const struct {
        std::string name;
        bool old;
        // True only when three things hold together: the name is exactly .quadrake-, a number, a
        // hyphen, a number and .tmp; no process has the first number; and the file is old. Every
        // other entry breaks just one of them, such as the recent -1.tmp, or the old file of the
        // live process.
        bool removed;
    } files[] = {
        {std::string(".quadrake-") + kGone + "-0.tmp", true, true},
        {std::string(".quadrake-") + kGone + "-17.tmp", true, true},
        {std::string(".quadrake-") + kGone + "-1.tmp", false, false},
        {".quadrake-" + live + "-0.tmp", true, false},
        {std::string(".quadrake-") + kGone + "-0.tmp.keep", true, false},
        {std::string("quadrake-") + kGone + "-0.tmp", true, false},
        {".quadrake-x-0.tmp", true, false},
        {std::string(".quadrake-") + kGone + "-.tmp", true, false},
        {std::string(".quadrake-") + kGone + ".tmp", true, false},
    };
    for (const auto& file : files) {
        const std::filesystem::path path = dir.Write(file.name, "left");
        if (file.old) {
            // Two minutes back counts as old, while a file just written does not.
            std::filesystem::last_write_time(
                path, std::filesystem::last_write_time(path) - std::chrono::minutes(2));
        }
    }
    SettingsKeeper keeper(std::make_unique<SettingsFile>(dir.Path() / "settings.json"));
    // There is no settings file yet, so this is sure to write, and the stale files are looked for
    // after it.
    keeper.Keep(ThreePlayers(), "");
    for (const auto& file : files) {
        EXPECT_EQ(std::filesystem::exists(dir.Path() / file.name), !file.removed) << file.name;
    }
    EXPECT_TRUE(SettingsKeeper(std::make_unique<SettingsFile>(dir.Path() / "settings.json")).Kept() ==
                ThreePlayers());
}

// What the game writes it reads back: never longer than the longest file read, and in
// proportion to what it read.
TEST(SettingsKeeper, TheFileWrittenIsNeverLongerThanTheGameReads) {
    // Thirty arrays inside one another, 60 bytes. With the array and the object put around them
    // below, that makes 32 levels, just what the reader still accepts.
    std::string nested = std::string(30, '[') + std::string(30, ']');
    std::string many;
    while (many.size() < 60000) many += (many.empty() ? "" : ",") + nested;
    // About 15,000 numbers of three characters each. Read as floating point, 1e5 is written back
    // as 100000.0, eight characters, so some 60,000 bytes would grow to about 135,000, beyond the
    // limit.
    std::string numbers;
    while (numbers.size() < 60000) numbers += (numbers.empty() ? "1e5" : ",1e5");
    const struct {
        const char* name;
        std::string later;
        bool kept;
    } cases[] = {{"deep", "[" + many + "]", true}, {"numbers that grow", "[" + numbers + "]", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("keeper-long");
        const std::string text = R"({"numPlayers": 3, "later": )" + c.later + "}";
        // The text must itself be short enough to read. Otherwise the whole file would be ignored,
        // and the later field would be lost for a reason this test is not about.
        ASSERT_LE(text.size(), kLongestSettingsBytes);
        const std::filesystem::path path = dir.Write("settings.json", text);
        SettingsKeeper keeper(std::make_unique<SettingsFile>(path));
        const std::vector<std::string> lines = ErrorLines([&] { keeper.Keep(ThreePlayers(), ""); });
        const std::string written = ReadFile(path);
        // When the field is kept, the file may grow by 400 bytes for the settings added. Indenting
        // thousands of deeply nested brackets would go far beyond that. When the field is dropped,
        // only the reader's limit counts.
        EXPECT_LE(written.size(), c.kept ? text.size() + 400 : kLongestSettingsBytes);
        EXPECT_EQ(nlohmann::json::parse(written).contains("later"), c.kept);
        EXPECT_TRUE(SettingsKeeper(std::make_unique<SettingsFile>(path)).Kept() == ThreePlayers());
        EXPECT_EQ(lines.size(), c.kept ? 0U : 1U);
        if (!c.kept) {
            EXPECT_EQ(lines[0],
                      "quadrake: " + path.string() +
                          ": the fields this version does not know are left out: with them the file "
                          "would be longer than 65536 bytes");
        }
    }
}

// The game goes on: the first write that fails is one line, and no later one is tried.
TEST(SettingsKeeper, AFileThatCannotBeWrittenIsToldOnce) {
    ScratchDir dir("keeper-unwritable");
    // Two things in the way: a file where the path needs a folder, and a folder where the file
    // itself should go.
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
        ErrorLines([&] { keeper.emplace(std::make_unique<SettingsFile>(c.path)); });
        const std::vector<std::string> lines = ErrorLines([&] { keeper->Keep(ThreePlayers(), ""); });
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_EQ(lines[0], "quadrake: " + c.path.string() + ": cannot write the kept settings: " + c.reason);
        KeptSettings other = ThreePlayers();
        // The settings must differ from those before, as equal ones might be passed over without a
        // write and the silence would then prove nothing.
        other.numPlayers = 4;
        EXPECT_TRUE(ErrorLines([&] { keeper->Keep(other, ""); }).empty());
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "quadrake")) {
        left.push_back(entry.path().filename());
    }
    // The folder's parent can be written to, so a temporary file could have been made there before
    // the failure; it must be gone again.
    EXPECT_EQ(left, std::vector<std::string>{"settings.json"}) << "a file left beside the folder in the way";
}

// The server the ONLINE page offers lies in the file beside the settings, not among them: a file
// of an earlier version without it reads as before, and one that makes no sense costs it alone.
TEST(SettingsKeeper, KeepsTheServerBesideTheSettings) {
    struct Case {
        const char* name;
        // Held as JSON rather than as text, so that a case can put a number where an address
        // belongs.
        nlohmann::json server;  // null: no such field
        std::string read;
        bool told;
    };
    const std::vector<Case> cases{
        {"a file without one", nullptr, "", false},
        {"a name and a port", "play.example.org:8080", "play.example.org:8080", false},
        {"IPv6", "[::1]:9000", "[::1]:9000", false},
        {"no text", 8080, "", true},
        {"a character the field takes not", "host name:80", "", true},
        {"longer than the field", std::string(29, 'a'), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("keeper-server");
        nlohmann::json object = KeptSettingsJson(ThreePlayers());
        // Storing the null would write a field whose value is null, which is not the same as a
        // file without the field.
        if (!c.server.is_null()) object["server"] = c.server;
        const std::filesystem::path path = dir.Write("settings.json", object.dump());
        std::optional<SettingsKeeper> keeper;
        const std::vector<std::string> lines =
            ErrorLines([&] { keeper.emplace(std::make_unique<SettingsFile>(path)); });
        EXPECT_EQ(keeper->Server(), c.read);
        // Checked in every case: a server that is refused must not cost any of the settings beside
        // it.
        EXPECT_TRUE(keeper->Kept() == ThreePlayers());
        ASSERT_EQ(lines.size(), c.told ? 1U : 0U);
        if (c.told) {
            EXPECT_NE(lines[0].find("server is not an address the ONLINE page holds"), std::string::npos);
        }
    }
}

TEST(SettingsKeeper, WritesTheServerWhenItAloneChanged) {
    ScratchDir dir("keeper-server-write");
    const std::filesystem::path path = dir.Write("settings.json", KeptSettingsJson(ThreePlayers()).dump());
    SettingsKeeper keeper(std::make_unique<SettingsFile>(path));
    // The settings equal those in the file, so only the server can be the reason for this write.
    keeper.Keep(ThreePlayers(), "10.0.0.2:7000");
    EXPECT_EQ(nlohmann::json::parse(ReadFile(path))["server"], "10.0.0.2:7000");
    EXPECT_EQ(SettingsKeeper(std::make_unique<SettingsFile>(path)).Server(), "10.0.0.2:7000");
    // An empty field is no server: the field goes.
    keeper.Keep(ThreePlayers(), "");
    // The key itself must be gone; an empty string left under it would not pass.
    EXPECT_FALSE(nlohmann::json::parse(ReadFile(path)).contains("server"));
}

}  // namespace
}  // namespace quadrake
