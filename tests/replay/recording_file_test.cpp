// The recording's file: never one that is there already, never the script being played, and,
// when the disk or the file-size limit stops it, whole batches of lines up to there.

#include "replay/recording_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "replay/script.h"
#include "support/file_size_limit.h"
#include "support/scratch_dir.h"

namespace quadrake {
namespace {

using testing::FileSizeLimit;
using testing::ScratchDir;

// Reads in binary, so the comparisons below are byte for byte. A path that cannot be opened gives
// "", the same as an empty file, so tests that care whether a file is there ask
// std::filesystem::exists instead.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The message a recording at path is refused with, or "" when it is taken.
std::string Refusal(const std::string& path, const std::optional<std::string>& script) {
    try {
        // A path that is taken is let go again at once: the object is destroyed on return with
        // nothing appended. Only RecordingRefused is turned into text; another exception would
        // fail the test.
        RecordingFile file(path, script);
        return "";
    } catch (const RecordingRefused& refused) {
        return refused.what();
    }
}

TEST(RecordingFile, NeverTakesANameThatIsThereNorTheScriptBeingPlayed) {
    ScratchDir dir("recording-refused");
    const std::string script = dir.Write("script.txt", "click 1 2\n").string();
    const std::string notes = dir.Write("notes.txt", "my notes").string();
    // Only the state file's name is in use here, game.txt itself is free: either name being there
    // is enough for a refusal.
    dir.Write("game.txt.state.json", "an old state");
    const std::string linked = (dir.Path() / "linked.txt").string();
    // The symbolic link and the hard link lead to the script under other names, so comparing the
    // paths as text would not find them out.
    std::filesystem::create_symlink(script, linked);
    const std::string hardLinked = (dir.Path() / "hard.txt").string();
    std::filesystem::create_hard_link(script, hardLinked);
    const std::string dangling = (dir.Path() / "dangling.txt").string();
    // std::filesystem::exists follows links and answers false for this one, so the refusal depends
    // on looking at the link itself.
    std::filesystem::create_symlink(dir.Path() / "nowhere", dangling);
    const std::string dirName = dir.Path().string() + "/";
    struct Case {
        std::string path;
        std::optional<std::string> script;
        std::string refusal;
    };
    // The script's own path and its links exist too, yet the expected message is the one about the
    // script, so that check has to win over the one for existing files. For game.txt the message
    // names the state file, the one in the way, not the path asked for.
    const Case cases[] = {
        {notes, std::nullopt,
         "--record: " + notes + " already exists, and a recording never overwrites a file"},
        {notes, script, "--record: " + notes + " already exists, and a recording never overwrites a file"},
        {dirName + "game.txt", std::nullopt,
         "--record: " + dirName +
             "game.txt.state.json already exists, and a recording never overwrites a file"},
        {script, script, "--record: " + script + " is the script being played"},
        {linked, script, "--record: " + linked + " is the script being played"},
        {hardLinked, script, "--record: " + hardLinked + " is the script being played"},
        {dangling, std::nullopt,
         "--record: " + dangling + " already exists, and a recording never overwrites a file"},
        {dir.Path().string(), std::nullopt,
         "--record: " + dir.Path().string() + " already exists, and a recording never overwrites a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Refusal(c.path, c.script), c.refusal);
    }
    EXPECT_EQ(ReadFile(script), "click 1 2\n");
    EXPECT_EQ(ReadFile(notes), "my notes");
    EXPECT_EQ(ReadFile(dir.Path() / "game.txt.state.json"), "an old state");
    // A refusal over the state file must not leave a new, empty game.txt behind.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "game.txt"));
}

TEST(RecordingFile, ANewFileGetsItsFinalStateBesideItAndADeviceNone) {
    ScratchDir dir("recording-new");
    const std::string path = (dir.Path() / "game.txt").string();
    {
        // This script path names no file in the directory, so the comparison with the script has
        // to cope with one that is not there.
        RecordingFile file(path, (dir.Path() / "script.txt").string());
        ASSERT_FALSE(file.Opened().Failed()) << file.Opened().reason;
        EXPECT_EQ(file.StatePath(), path + ".state.json");
        EXPECT_FALSE(file.Append("# header\nwait 5\n").Failed());
        EXPECT_FALSE(file.Close().Failed());
    }
    // Read after the object is gone: a recording that has received lines outlives it, unlike one
    // never begun.
    EXPECT_EQ(ReadFile(path), "# header\nwait 5\n");

    // The device exists already and is still taken, so the rule against existing files does not
    // cover it. It has no state path, and the check at the end makes sure that closing did not
    // replace it.
    RecordingFile device("/dev/null", std::nullopt);
    ASSERT_FALSE(device.Opened().Failed()) << device.Opened().reason;
    EXPECT_EQ(device.StatePath(), std::nullopt);
    EXPECT_FALSE(device.Append("wait 5\n").Failed());
    EXPECT_FALSE(device.Close().Failed());
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(RecordingFile, AFileThatCannotBeMadeIsToldAndARecordingNeverBegunIsNotLeftBehind) {
    ScratchDir dir("recording-unmade");
    // A missing parent directory is no refusal: the constructor does not throw, and the failure
    // waits in Opened() for the caller to look at.
    const RecordingFile missing((dir.Path() / "missing" / "game.txt").string(), std::nullopt);
    EXPECT_EQ(missing.Opened().reason, "No such file or directory");
    EXPECT_EQ(missing.Opened().what, "recording");
    { RecordingFile neverBegun((dir.Path() / "game.txt").string(), std::nullopt); }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "game.txt"));
}

// Under the file-size limit each batch is written whole or cut off again: the file ends with
// the last whole batch, on a line's end.
TEST(RecordingFile, ABatchThatCannotBeWrittenWholeIsCutOffAgain) {
    ScratchDir dir("recording-limit");
    const std::string path = (dir.Path() / "game.txt").string();
    const std::string batch = "mouse 100 200\npress left\nwait 30\n";  // 33 bytes
    std::string kept;
    FileWrite stopped;
    RecordingFile file(path, std::nullopt);
    ASSERT_FALSE(file.Opened().Failed());
    {
        // Three batches make 99 bytes and fit under 100; the fourth would end at 132. One byte of
        // it still has room, so a partial write has to be taken back for the file to end at 99.
        // The loop stops at that first failure.
        FileSizeLimit limit(100);
        if (!limit.Set()) GTEST_SKIP() << "the file-size limit cannot be set here";
        for (int i = 0; i < 5 && !stopped.Failed(); ++i) {
            stopped = file.Append(batch);
            if (!stopped.Failed()) kept += batch;
        }
    }
    file.Close();
    EXPECT_EQ(stopped.reason, "File too large");
    EXPECT_EQ(stopped.path, path);
    EXPECT_EQ(kept, batch + batch + batch);
    EXPECT_EQ(ReadFile(path), kept);
}

// A recording stops before it grows past the longest script the game reads, so that it always
// replays: one of exactly that length is kept whole, one byte more is not written.
TEST(RecordingFile, StopsBeforeItGrowsPastTheLongestScript) {
    struct Case {
        std::string lastBatch;
        bool kept;
    };
    // 16 MiB less 8 bytes of one-millisecond waits, then the last batch.
    std::string first;
    // Each line is 7 bytes, and the limit less 8 is 16777208, which is 2396744 whole lines. The
    // assertion below guards that division: a limit that left a remainder would make the last
    // batches miss the boundary.
    for (std::size_t i = 0; i < (kLongestScriptBytes - 8) / 7; ++i) first += "wait 1\n";
    ASSERT_EQ(first.size(), kLongestScriptBytes - 8);
    // One millisecond for each line, so the count of lines is also the script's length in time.
    const double firstMs = static_cast<double>(first.size() / 7);
    const Case cases[] = {
        {"wait 12\n", true},    // exactly the longest script
        {"wait 123\n", false},  // one byte more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastBatch);
        ScratchDir dir("recording-longest");
        const std::string path = (dir.Path() / "game.txt").string();
        RecordingFile file(path, std::nullopt);
        ASSERT_FALSE(file.Opened().Failed());
        ASSERT_FALSE(file.Append(first).Failed());
        // Kept apart from the first append because a refusal here is an expected result. Closing
        // must still succeed after it.
        const FileWrite last = file.Append(c.lastBatch);
        ASSERT_FALSE(file.Close().Failed());
        EXPECT_EQ(last.reason, c.kept ? "" : "longer than the longest script the game replays");
        EXPECT_EQ(std::filesystem::file_size(path), first.size() + (c.kept ? c.lastBatch.size() : 0));
        // Loading the file shows that the longest recording can be read back: it ends at 2396744 +
        // 12 ms when the last batch was kept, and at 2396744 ms when it was not.
        EXPECT_EQ(LoadScript(path).endMs, firstMs + (c.kept ? 12 : 0));
    }
}

TEST(RecordingFile, AFullDeviceIsTold) {
    if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    RecordingFile file("/dev/full", std::nullopt);
    ASSERT_FALSE(file.Opened().Failed());
    // The device opens normally and fails on writing, so the error has to come from Append itself;
    // lines left in a buffer would hide it until Close.
    EXPECT_EQ(file.Append("wait 5\n").reason, "No space left on device");
}

}  // namespace
}  // namespace quadrake
