// The one reader of a whole file: what it gives for each kind of file, and never a wait.

#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "files/file_read.h"
#include "support/scratch_dir.h"

namespace quadrake {
namespace {

using testing::ScratchDir;

// Calls ReadFile on a regular file, a missing path, a folder, a FIFO and an endless device, and
// compares each field of the result with a table. The limit and the accepted kinds vary along with
// the path, so the same folder or device appears both as something refused unread and as something
// opened.
TEST(FileRead, EachKindOfFileGivesItsBytesOrTheReason) {
    ScratchDir dir("file-read");
    const std::string text = dir.Write("text", "abcdef").string();
    const std::string fifo = (dir.Path() / "fifo").string();
    // Opening a FIFO to read normally blocks until a writer comes, and none comes here: the case
    // passes only if the reader turns the FIFO away without waiting.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string path;
        std::size_t limit;
        FileKinds kinds;
        FileRead expected;
    };
    // The text is six bytes long, so a limit of 6 is an exact fit and not longer, while a limit of
    // 4 keeps "abcd" and sets longer. A folder read as any file counts as opened and still has a
    // reason, because the open succeeds and the read fails. The zero bytes are built with a count,
    // since a string made from a literal would end at its first null.
    const Case cases[] = {
        {"a file", text, 6, FileKinds::RegularOnly, {false, true, "abcdef", false, false, ""}},
        {"a file longer than the limit",
         text,
         4,
         FileKinds::RegularOnly,
         {false, true, "abcd", true, false, "longer than 4 bytes"}},
        {"no such file",
         (dir.Path() / "none").string(),
         6,
         FileKinds::Any,
         {true, false, "", false, false, "No such file or directory"}},
        {"a folder, regular files only",
         dir.Path().string(),
         6,
         FileKinds::RegularOnly,
         {false, false, "", false, false, "not a regular file"}},
        {"a folder, any file",
         dir.Path().string(),
         6,
         FileKinds::Any,
         {false, true, "", false, false, "Is a directory"}},
        {"a FIFO without a writer, passed over at once",
         fifo,
         6,
         FileKinds::RegularOnly,
         {false, false, "", false, false, "not a regular file"}},
        {"a device without end, up to the limit",
         "/dev/zero",
         5,
         FileKinds::Any,
         {false, true, std::string(5, '\0'), true, false, "longer than 5 bytes"}},
        {"a device, regular files only",
         "/dev/zero",
         5,
         FileKinds::RegularOnly,
         {false, false, "", false, false, "not a regular file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead read = ReadFile(c.path, c.limit, c.kinds);
        // Comparing field by field makes a failure show which part of the result differs, beside
        // the case's name.
        EXPECT_EQ(read.missing, c.expected.missing);
        EXPECT_EQ(read.opened, c.expected.opened);
        EXPECT_EQ(read.bytes, c.expected.bytes);
        EXPECT_EQ(read.longer, c.expected.longer);
        EXPECT_EQ(read.interrupted, c.expected.interrupted);
        EXPECT_EQ(read.reason, c.expected.reason);
    }
}

}  // namespace
}  // namespace quadrake
