// Files written whole or not at all: a write that fails (the file-size limit, a full device, a
// folder in the way) leaves the old file as it was and nothing of the new one, and is told in one
// line naming the file; a device or a FIFO is written into, never replaced.

#include "files/file_write.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/file_size_limit.h"
#include "support/scratch_dir.h"

namespace quadrake {
namespace {

using testing::FileSizeLimit;
using testing::ScratchDir;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WriteWholeFile, ReplacesTheOldFileWholeAndLeavesNothingElse) {
    ScratchDir dir("write-replace");
    const std::string path = dir.Write("state.json", "the old state").string();
    const FileWrite written = WriteWholeFile(path, "the new state\n", "state dump");
    EXPECT_FALSE(written.Failed()) << written.reason;
    EXPECT_EQ(written.path, path);
    EXPECT_EQ(ReadFile(path), "the new state\n");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"state.json"});
}

TEST(WriteWholeFile, AWriteThatFailsKeepsTheOldFileAndLeavesNoPartOfTheNewOne) {
    ScratchDir dir("write-fails");
    std::filesystem::create_directory(dir.Path() / "folder");
    const std::string big(20000, 'x');
    struct Case {
        const char* name;
        const char* old;  // the file there before, if any
        rlim_t limit;     // the file-size limit, or 0 for none
        const char* reason;
    };
    const Case cases[] = {
        {"over_old.json", "the old state", 4096, "File too large"},
        {"new.json", nullptr, 4096, "File too large"},
        {"folder", nullptr, 0, "Is a directory"},
        {"missing/new.json", nullptr, 0, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.old) dir.Write(c.name, c.old);
        const std::vector<std::string> before = Names(dir.Path());
        const std::string path = (dir.Path() / c.name).string();
        FileWrite written;
        if (c.limit == 0) {
            written = WriteWholeFile(path, big, "state dump");
        } else {
            FileSizeLimit limit(c.limit);
            if (!limit.Set()) GTEST_SKIP() << "the file-size limit cannot be set here";
            written = WriteWholeFile(path, big, "state dump");
        }
        EXPECT_EQ(written.reason, c.reason);
        EXPECT_EQ(Names(dir.Path()), before);
        if (c.old) {
            EXPECT_EQ(ReadFile(path), c.old);
        }
    }
}

TEST(WriteWholeFile, AFullDeviceIsTold) {
    if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    EXPECT_EQ(WriteWholeFile("/dev/full", "bytes", "screenshot").reason, "No space left on device");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(WriteWholeFile, AFifoIsWrittenIntoNotReplaced) {
    ScratchDir dir("write-fifo");
    const std::filesystem::path fifo = dir.Path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string read;
    std::thread reader([&] { read = ReadFile(fifo); });
    const FileWrite written = WriteWholeFile(fifo.string(), "through the pipe", "state dump");
    reader.join();
    EXPECT_FALSE(written.Failed()) << written.reason;
    EXPECT_EQ(read, "through the pipe");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"pipe"});
}

TEST(Report, AFailedWriteIsOneLineNamingTheFileAndStatusOne) {
    struct Case {
        FileWrite write;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"shot.png", "screenshot", ""}, 0, ""},
        {{"out/shot.png", "screenshot", "File too large"},
         1,
         "quadrake: out/shot.png: cannot write the screenshot: File too large\n"},
        {{"a\nb\x1b[2J.json", "final state", "No space left on device"},
         1,
         "quadrake: 'a\\x0Ab\\x1B[2J.json': cannot write the final state: No space left on device\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        const int status = Report(c.write);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(status, c.status);
    }
}

}  // namespace
}  // namespace quadrake
