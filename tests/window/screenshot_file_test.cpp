/*
 * Runs SaveNumberedScreenshot against a real directory and checks the names it picks, the bytes it
 * writes and what it reports on failure. The fixture gives each test its own empty directory and a
 * screen with one diagonal line, so numbering starts at 0001 unless the test puts files there
 * first. Results come back as a FileWrite, where an empty reason means the picture was saved.
 */
#include "window/screenshot_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "output/png_writer.h"
#include "support/file_size_limit.h"

namespace quadrake {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveNumberedScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory = std::filesystem::path(::testing::TempDir()) /
                    ("screenshot_file_test_" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed skips TearDown, and a quadrake-0001.png left from it would shift
        // every number expected here.
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        screen.DrawLine(0, 0, 319, 199, 14);
    }
    void TearDown() override {
        // One test takes write permission away; without it back, entries inside the directory
        // could not be deleted.
        std::filesystem::permissions(directory, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(directory);
    }

    // The expected bytes come from WriteScreenPng itself, so comparing with them shows that the
    // same picture was saved, not that the PNG encoding is right. The temporary file is removed
    // again to leave only screenshots in the directory.
    std::string ScreenPng() {
        const std::filesystem::path path = directory / "expected.png.tmp";
        EXPECT_EQ(WriteScreenPng(screen, path.string()).reason, "");
        std::string png = ReadFile(path);
        std::filesystem::remove(path);
        return png;
    }

    std::filesystem::path directory;
    Screen screen;
};

TEST_F(SaveNumberedScreenshotTest, WritesTheScreenUnderTheFirstFreeNumber) {
    const FileWrite first = SaveNumberedScreenshot(screen, directory);
    ASSERT_EQ(first.reason, "");
    EXPECT_EQ(first.path, (directory / "quadrake-0001.png").string());
    EXPECT_EQ(ReadFile(first.path), ScreenPng());
    EXPECT_EQ(SaveNumberedScreenshot(screen, directory).path, (directory / "quadrake-0002.png").string());
}

TEST_F(SaveNumberedScreenshotTest, NeverOverwritesAFileThatIsThere) {
    // Each unnamed stream closes at the end of its statement, so the text is on disk before the
    // first save. With 1 and 3 taken, the saves fill the gap at 2 and then step over 3 to 4.
    std::ofstream(directory / "quadrake-0001.png") << "earlier";
    std::ofstream(directory / "quadrake-0003.png") << "later";
    EXPECT_EQ(SaveNumberedScreenshot(screen, directory).path, (directory / "quadrake-0002.png").string());
    EXPECT_EQ(SaveNumberedScreenshot(screen, directory).path, (directory / "quadrake-0004.png").string());
    EXPECT_EQ(ReadFile(directory / "quadrake-0001.png"), "earlier");
    EXPECT_EQ(ReadFile(directory / "quadrake-0003.png"), "later");
}

TEST_F(SaveNumberedScreenshotTest, SaysWhyWhenTheDirectoryCannotBeWritten) {
    std::filesystem::permissions(directory,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root passes this check whatever the mode bits say, and the save would then succeed.
    if (::access(directory.c_str(), W_OK) == 0) GTEST_SKIP() << "this user may write anywhere";
    const FileWrite saved = SaveNumberedScreenshot(screen, directory);
    EXPECT_NE(saved.reason, "");
    EXPECT_TRUE(std::filesystem::is_empty(directory));
}

// Past the file-size limit the picture is not saved, and neither its number nor any part of it
// is left behind: the next picture takes the number.
TEST_F(SaveNumberedScreenshotTest, APictureThatCannotBeWrittenWholeLeavesNothing) {
    {
        // The inner block ends the limit's lifetime before the last save, which has to succeed.
        // The picture must take more than 1000 bytes as a PNG for this test to reach the failure.
        testing::FileSizeLimit limit(1000);
        if (!limit.Set()) GTEST_SKIP() << "the file-size limit cannot be set here";
        const FileWrite saved = SaveNumberedScreenshot(screen, directory);
        // This is the C library's text for EFBIG, so the comparison depends on its wording.
        EXPECT_EQ(saved.reason, "File too large");
        EXPECT_EQ(saved.what, "screenshot");
    }
    EXPECT_TRUE(std::filesystem::is_empty(directory));
    EXPECT_EQ(SaveNumberedScreenshot(screen, directory).path, (directory / "quadrake-0001.png").string());
}

TEST_F(SaveNumberedScreenshotTest, SaysWhyWhenThereIsNoSuchDirectory) {
    const FileWrite saved = SaveNumberedScreenshot(screen, directory / "missing");
    EXPECT_NE(saved.reason, "");
}

}  // namespace
}  // namespace quadrake
