// Files written whole or not at all: a write that fails (the file-size limit, a full device, a
// folder in the way) leaves the old file as it was and nothing of the new one, and is told in one
// line naming the file; a device or a FIFO is written into, never replaced.

#include "files/file_write.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/file_size_limit.h"
#include "support/hang_guard.h"
#include "support/scratch_dir.h"

namespace quadrake {
namespace {

using testing::FileSizeLimit;
using testing::HangGuard;
using testing::ScratchDir;

// Writes to ordinary files, folders, devices and FIFOs with WriteWholeFile, then checks the
// outcome on the disk as well as in the returned FileWrite. ReadFile gives the bytes now in a
// place, and Names lists the folder, so that a temporary file left behind shows up as an extra
// name. The last test writes no file: it hands ready-made FileWrite values to Report and checks
// the exit status and the line on stderr.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The order of a directory iterator is unspecified, so the names are sorted to compare equal to a
// fixed list. Subfolders are listed but not entered.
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
    // Well past the 4096-byte limit of the first two cases, so the write cannot fit and has to
    // fail partway.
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
        // The old file goes in before the folder is listed and before the size limit is set, so it
        // belongs to the expected names.
        if (c.old) dir.Write(c.name, c.old);
        // The cases share one folder and over_old.json stays there for the later ones, so each
        // case compares with its own listing instead of a fixed one.
        const std::vector<std::string> before = Names(dir.Path());
        const std::string path = (dir.Path() / c.name).string();
        FileWrite written;
        if (c.limit == 0) {
            written = WriteWholeFile(path, big, "state dump");
        } else {
            // The limit object lives just for this block, around the one write under test.
            FileSizeLimit limit(c.limit);
            if (!limit.Set()) GTEST_SKIP() << "the file-size limit cannot be set here";
            written = WriteWholeFile(path, big, "state dump");
        }
        EXPECT_EQ(written.reason, c.reason);
        EXPECT_EQ(Names(dir.Path()), before);
        // Where no old file was put down, the unchanged listing already shows that nothing new
        // appeared.
        if (c.old) {
            EXPECT_EQ(ReadFile(path), c.old);
        }
    }
}

TEST(WriteWholeFile, AFullDeviceIsTold) {
    // Only the device itself: anything else there would be replaced.
    if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full device here";
    EXPECT_EQ(WriteWholeFile("/dev/full", "bytes", "screenshot").reason, "No space left on device");
    // Had the writer renamed a finished file onto the path, a regular file would stand here now.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// A device the test makes in its own folder (a copy of /dev/full and of /dev/null): should the
// writer ever rename onto a device, it is this one that goes.
TEST(WriteWholeFile, ADeviceIsWrittenIntoAndNeverReplaced) {
    ScratchDir dir("write-device");
    // On Linux, major 1 with minor 7 is the full device and with minor 3 the null device. The
    // first fails each write and the second accepts it, so both outcomes are tried on a device.
    const struct {
        const char* name;
        unsigned minor;
        const char* reason;
    } devices[] = {{"full", 7, "No space left on device"}, {"null", 3, ""}};
    for (const auto& device : devices) {
        SCOPED_TRACE(device.name);
        const std::filesystem::path path = dir.Path() / device.name;
        // Making a device node usually takes privileges an ordinary user lacks, so a refusal skips
        // the test instead of failing it.
        if (::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, device.minor)) != 0) {
            GTEST_SKIP() << "no devices can be made here";
        }
        EXPECT_EQ(WriteWholeFile(path, "bytes", "screenshot").reason, device.reason);
        EXPECT_TRUE(std::filesystem::is_character_file(path));
    }
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"full", "null"}));
}

// What each kind of write does with what it finds in the file's place.
TEST(WriteWholeFile, EachKindReplacesOnlyWhatItMay) {
    struct Case {
        const char* there;  // "file", "fifo" or nothing
        Replacing replacing;
        const char* reason;
        const char* left;  // what the place holds afterwards
    };
    // NoFile gives the same reason for a file and for a FIFO: anything in the place stops it.
    // OwnFile replaces a regular file but turns a FIFO away. A null left means the FIFO itself
    // must still be there, with no bytes to compare.
    const Case cases[] = {
        {"file", Replacing::AnyFile, "", "new"},
        {"file", Replacing::OwnFile, "", "new"},
        {"file", Replacing::NoFile, "File exists", "old"},
        {nullptr, Replacing::NoFile, "", "new"},
        {nullptr, Replacing::OwnFile, "", "new"},
        {"fifo", Replacing::OwnFile, "not a regular file", nullptr},
        {"fifo", Replacing::NoFile, "File exists", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.there ? c.there : "nothing") + " " +
                     std::to_string(static_cast<int>(c.replacing)));
        // A new folder for each case, so that "out" is the one name expected at the end, whether
        // it was there before or not.
        ScratchDir dir("write-kinds");
        const std::filesystem::path path = dir.Path() / "out";
        // The null check comes first because building a string from a null pointer is undefined.
        if (c.there && std::string(c.there) == "file") dir.Write("out", "old");
        if (c.there && std::string(c.there) == "fifo") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        // No reader opens the FIFO in these cases, so a writer that opened it in the ordinary way
        // would block; the guard is in place before the write.
        const HangGuard guard;
        EXPECT_EQ(WriteWholeFile(path, "new", "state dump", c.replacing).reason, c.reason);
        if (c.left) {
            EXPECT_EQ(ReadFile(path), c.left);
        } else {
            EXPECT_TRUE(std::filesystem::is_fifo(path));
        }
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"out"});
    }
}

// New files are as open as any the player makes: 0666 less the umask.
TEST(WriteWholeFile, ANewFileTakesTheUmask) {
    ScratchDir dir("write-umask");
    // The masks are octal: 022 gives 0644, 077 gives 0600 and 002 gives 0664. The file names carry
    // them in decimal, so 022 makes shot-18, and each mask gets a file that did not exist before.
    for (const mode_t mask : {022, 077, 002}) {
        SCOPED_TRACE(mask);
        // The umask belongs to the whole process, so it is put back right after the write, before
        // an assertion can leave the test early.
        const mode_t before = ::umask(mask);
        const std::filesystem::path path = dir.Path() / ("shot-" + std::to_string(mask));
        const FileWrite written = WriteWholeFile(path, "bytes", "screenshot");
        ::umask(before);
        ASSERT_FALSE(written.Failed()) << written.reason;
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        // st_mode also holds the file's type; the mask keeps the permission bits alone.
        EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
    }
}

TEST(WriteWholeFile, AFifoIsWrittenIntoNotReplaced) {
    ScratchDir dir("write-fifo");
    const std::filesystem::path fifo = dir.Path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const HangGuard guard;
    std::string read;
    // Opening either end of a FIFO normally waits for the other, so the reader needs its own
    // thread. Its ReadFile returns once the writer has closed its end.
    std::thread reader([&] { read = ReadFile(fifo); });
    const FileWrite written = WriteWholeFile(fifo.string(), "through the pipe", "state dump");
    // The thread fills read, so it must be joined before read is looked at.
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
    // An empty reason stands for success: status 0 and nothing printed. In the last case the path
    // holds a newline and an escape character; the message must quote the path and spell them as
    // \x0A and \x1B, which keeps it on one line.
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
        // The status is kept and compared later, so that the capture of stderr ends before a
        // failed check can print anything.
        const int status = Report(c.write);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(status, c.status);
    }
}

}  // namespace
}  // namespace quadrake
