// Scripts no one should write: very long lines, binary files and the byte 0, more lines than an
// int counts, files without end, each refused with one printable line naming the file and the
// line, or read as what it says.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "replay/script.h"
#include "support/scratch_dir.h"

namespace quadrake {
namespace {

using testing::ScratchDir;

std::string Error(const std::string& text) {
    try {
        ParseScript(text, "s.txt");
    } catch (const ScriptError& error) {
        return error.what();
    }
    return "no error";
}

std::string Nul(const char* before, const char* after) { return before + std::string(1, '\0') + after; }

TEST(BadScript, VeryLongLinesAreReadOrRefusedInShort) {
    const std::size_t mebibyte = std::size_t{1} << 20;
    const Script blanks = ParseScript(std::string(16 * mebibyte, ' ') + "key a\n", "s.txt");
    ASSERT_EQ(blanks.actions.size(), 1u);
    EXPECT_EQ(blanks.actions[0].text, "a");
    EXPECT_TRUE(ParseScript("# " + std::string(4 * mebibyte, 'c') + "\n", "s.txt").actions.empty());

    const std::string nines(mebibyte, '9');
    const std::string shown = std::string(40, '9') + "...'";
    EXPECT_EQ(Error("wait " + nines), "s.txt:1: wait: MS is too large: '" + shown);
    EXPECT_EQ(Error("mouse 1 " + nines), "s.txt:1: mouse: Y is out of range: '" + shown);
    EXPECT_EQ(Error("key a\nkey " + std::string(mebibyte, 'k')),
              "s.txt:2: key: unknown key '" + std::string(40, 'k') + "...'");
}

// The virtual clock holds every whole millisecond up to 2^53, so no script may be longer. A click
// right at that time once went past it with its own waits (found by the script fuzzer).
TEST(BadScript, NoScriptIsLongerThanTheVirtualClockCounts) {
    struct Case {
        std::string text;
        std::string error;  // "no error": read, ending at 2^53 ms
    };
    const std::string tooLong = "click: its waits make the script too long";
    const Case cases[] = {
        {"wait 9007199254740992\nkey a\n", "no error"},
        {"wait 9007199254740992\nclick 1 2\n", "s.txt:2: " + tooLong},
        // A click holds its button 30 ms and waits 30 ms after: the last one ends at 2^53.
        {"wait 9007199254740932\nclick 1 2\n", "no error"},
        {"wait 9007199254740933\nclick 1 2\n", "s.txt:2: " + tooLong},
        {"wait 9007199254740961\nclick 1 2\n", "s.txt:2: " + tooLong},
        {"wait 9007199254740991\nclick 1 2\n", "s.txt:2: " + tooLong},
        {"wait 9007199254740932\nclick 1 2\nclick 1 2\n", "s.txt:3: " + tooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Error(c.text), c.error);
        if (c.error == "no error") {
            EXPECT_EQ(ParseScript(c.text, "s.txt").endMs, 9007199254740992.0);
        }
    }
}

TEST(BadScript, TheByteZeroIsRefusedWhereverItStands) {
    struct Case {
        std::string text;
        std::string message;
    };
    std::string fortyZeros;
    for (int i = 0; i < 40; ++i) fortyZeros += "\\x00";
    const Case cases[] = {
        {std::string(1 << 16, '\0'), "s.txt:1: unknown action '" + fortyZeros + "...'"},
        {Nul("wait 1", ""), "s.txt:1: wait: MS is not a whole number 0 or more: '1\\x00'"},
        {Nul("mouse 1 ", "2"), "s.txt:1: mouse: Y is not a whole number: '\\x002'"},
        {Nul("key ", ""), "s.txt:1: key: unknown key '\\x00'"},
        {Nul("press ", "left"), "s.txt:1: press: unknown button '\\x00left' (left, right or middle)"},
        // The system would cut the name at the byte 0 and write the file "a" instead.
        {Nul("screenshot a", "b.png"), "s.txt:1: screenshot: FILE holds the byte 0: 'a\\x00b.png'"},
        {Nul("state a", ".json"), "s.txt:1: state: FILE holds the byte 0: 'a\\x00.json'"},
        {Nul("key a\nquit", ""), "s.txt:2: unknown action 'quit\\x00'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Error(c.text), c.message);
    }
}

// The text of a script of 2^31 empty lines and then one more line, in little memory: the same
// pages of line ends mapped one after the other.
class TwoToThe31EmptyLines {
public:
    explicit TwoToThe31EmptyLines(std::string_view lastLine) : size_(kEmptyLines + lastLine.size()) {
        const int pages = ::memfd_create("line-ends", MFD_CLOEXEC);
        if (pages < 0 || ::ftruncate(pages, kPiece) != 0) throw std::runtime_error("no memory file");
        void* piece = ::mmap(nullptr, kPiece, PROT_READ | PROT_WRITE, MAP_SHARED, pages, 0);
        if (piece == MAP_FAILED) throw std::runtime_error("cannot map the memory file");
        std::memset(piece, '\n', kPiece);
        ::munmap(piece, kPiece);
        base_ = static_cast<char*>(
            ::mmap(nullptr, kMapped, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
        if (base_ == MAP_FAILED) throw std::runtime_error("no room for the text");
        for (std::size_t at = 0; at < kEmptyLines; at += kPiece) {
            if (::mmap(base_ + at, kPiece, PROT_READ, MAP_SHARED | MAP_FIXED, pages, 0) == MAP_FAILED) {
                throw std::runtime_error("cannot map the line ends");
            }
        }
        ::close(pages);
        // The page after the line ends is the test's own.
        if (::mmap(base_ + kEmptyLines, kPage, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) {
            throw std::runtime_error("cannot map the last line");
        }
        std::memcpy(base_ + kEmptyLines, lastLine.data(), lastLine.size());
    }
    ~TwoToThe31EmptyLines() { ::munmap(base_, kMapped); }
    TwoToThe31EmptyLines(const TwoToThe31EmptyLines&) = delete;
    TwoToThe31EmptyLines& operator=(const TwoToThe31EmptyLines&) = delete;

    std::string_view Text() const { return {base_, size_}; }

private:
    static constexpr std::size_t kEmptyLines = std::size_t{1} << 31;
    static constexpr std::size_t kPiece = std::size_t{16} << 20;
    static constexpr std::size_t kPage = 4096;
    static constexpr std::size_t kMapped = kEmptyLines + kPage;
    char* base_ = nullptr;
    std::size_t size_;
};

TEST(BadScript, LinesPastTheRangeOfAnIntAreCountedOn) {
    const TwoToThe31EmptyLines text("jump\n");
    try {
        ParseScript(text.Text(), "s.txt");
        FAIL() << "read";
    } catch (const ScriptError& error) {
        EXPECT_STREQ(error.what(), "s.txt:2147483649: unknown action 'jump'");
    }
}

// A script is read whole before the game starts, so a file of no end (/dev/zero, tests/e2e/) or a
// huge one would take all the memory there is: one longer than the limit is refused, unread.
TEST(BadScript, AFileLongerThanTheLongestScriptIsRefusedUnread) {
    struct Case {
        std::uintmax_t size;
        std::string message;  // after the file's name
    };
    const std::string tooLong = ": longer than 16777216 bytes, the longest script read";
    std::string fortyZeros;
    for (int i = 0; i < 40; ++i) fortyZeros += "\\x00";
    const Case cases[] = {
        {kLongestScriptBytes, ":1: unknown action '" + fortyZeros + "...'"},
        {kLongestScriptBytes + 1, tooLong},
        {std::uintmax_t{2} << 30, tooLong},
    };
    ScratchDir dir("long-script");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Sparse: the bytes 0 take no room on the disk.
        const std::filesystem::path path = dir.Write("long.txt", "");
        std::filesystem::resize_file(path, c.size);
        try {
            LoadScript(path.string());
            ADD_FAILURE() << "read";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.what(), path.string() + c.message);
        }
    }
}

// Any binary file given as a script, here the program's own menu font, is refused on its first
// line that is no action, with a message a terminal shows on one line.
TEST(BadScript, ABinaryFileIsRefusedOnOnePrintableLine) {
    const std::string font = QUADRAKE_BUILD_DIR "/bin/quadrake.fod";
    try {
        LoadScript(font);
        FAIL() << "the font loaded as a script";
    } catch (const ScriptError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind(font + ":", 0), 0u) << message;
        for (const char c : message) ASSERT_TRUE(c >= 32 && c < 127) << message;
    }
}

}  // namespace
}  // namespace quadrake
