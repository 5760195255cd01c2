/*
 * Checks how a room's log behaves on the disk: made once, grown batch by batch, and taken up again
 * after a cut. The tests write through a RoomLog and then read ABCDE.log back as raw bytes, so
 * newlines and leftovers count as much as the lines themselves. A scratch folder per test keeps
 * the logs apart.
 */
#include "net/room_log.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/scratch_dir.h"

namespace quadrake {
namespace {

std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(RoomLogTest, ALogGrowsByWholeLinesAndIsNeverMadeTwice) {
    testing::ScratchDir dir("room-log");
    std::string reason;
    RoomLog log = RoomLog::Create(dir.Path().string(), "ABCDE", {"# first", "settings {}"}, reason);
    ASSERT_TRUE(log.Open()) << reason;
    EXPECT_FALSE(log.Append({"lead 1", "wait 5"}).Failed());
    EXPECT_EQ(FileText(dir.Path() / "ABCDE.log"), "# first\nsettings {}\nlead 1\nwait 5\n");
    EXPECT_EQ(log.Lines(reason), (std::vector<std::string>{"# first", "settings {}", "lead 1", "wait 5"}));

    RoomLog again = RoomLog::Create(dir.Path().string(), "ABCDE", {"# other"}, reason);
    EXPECT_FALSE(again.Open());
    // The second Create fails with the system's text for EEXIST and leaves the first log's four
    // lines as they were.
    EXPECT_EQ(reason, "File exists");
    EXPECT_EQ(FileText(dir.Path() / "ABCDE.log"), "# first\nsettings {}\nlead 1\nwait 5\n");
}

TEST(RoomLogTest, ALogTakenUpAgainLosesOnlyALineCutShort) {
    testing::ScratchDir dir("room-log-resume");
    dir.Write("ABCDE.log", "# first\nlead 1\nmouse 10 2");  // the server died within a batch
    std::vector<std::string> lines;
    std::string reason;
    RoomLog log = RoomLog::Resume(dir.Path().string(), "ABCDE", lines, reason);
    ASSERT_TRUE(log.Open()) << reason;
    // "mouse 10 2" reads like a whole command, yet no newline follows it. Were it kept, the append
    // below would run on from it and give "mouse 10 2mouse 10 20".
    EXPECT_EQ(lines, (std::vector<std::string>{"# first", "lead 1"}));
    EXPECT_FALSE(log.Append({"mouse 10 20"}).Failed());
    EXPECT_EQ(FileText(dir.Path() / "ABCDE.log"), "# first\nlead 1\nmouse 10 20\n");
}

TEST(RoomLogTest, ABatchThatWouldMakeTheLogTooLongToReplayIsRefusedWhole) {
    testing::ScratchDir dir("room-log-long");
    std::string reason;
    RoomLog log = RoomLog::Create(dir.Path().string(), "ABCDE", {"# first"}, reason);
    // Two lines of 9 * 1,048,576 bytes, some 18.9 million together. Not even the first may reach
    // the file, and the log must still take a small batch afterwards.
    const std::vector<std::string> big(2, std::string(9 << 20, 'w'));
    const FileWrite write = log.Append(big);
    EXPECT_TRUE(write.Failed());
    EXPECT_EQ(FileText(dir.Path() / "ABCDE.log"), "# first\n");
    EXPECT_FALSE(log.Append({"wait 1"}).Failed());
    EXPECT_EQ(FileText(dir.Path() / "ABCDE.log"), "# first\nwait 1\n");
}

TEST(RoomLogTest, OnlyWholeLinesAreLines) {
    EXPECT_EQ(WholeLines("a\nb\nc"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(WholeLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(WholeLines("").empty());
}

}  // namespace
}  // namespace quadrake
