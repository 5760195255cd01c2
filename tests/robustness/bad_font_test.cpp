// Menu font files no one should have, each loaded quietly: a folder, a file that cannot be read,
// files a byte short or long, full of the end-of-file byte, a gigabyte, a stream that never ends,
// a FIFO.

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/hang_guard.h"
#include "support/scratch_dir.h"
#include "support/test_machine.h"
#include "ui/font.h"

namespace quadrake {
namespace {

using testing::CurrentDirectory;
using testing::HangGuard;
using testing::ScratchDir;
using testing::TestMachine;

constexpr std::size_t kFontBytes = 720;

// Never 0 and never 26, so that every byte loaded shows in the table.
std::string PatternBytes(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>(0x80 | (i % 0x7F)));
    return bytes;
}

// The table holds `loaded`, code by code and row by row, and 0 after it.
void ExpectGlyphs(const Game& game, const std::string& loaded) {
    for (int code = kFirstGlyph; code <= kLastGlyph; ++code) {
        for (int row = 1; row <= 8; ++row) {
            const auto offset = static_cast<std::size_t>((code - kFirstGlyph) * 8 + row - 1);
            const int expected = offset < loaded.size() ? static_cast<unsigned char>(loaded[offset]) : 0;
            ASSERT_EQ(game.glyphs[code][row], expected) << "code " << code << " row " << row;
        }
    }
}

TEST(BadFontFile, LoadsWhatCanBeReadAndNeverMore) {
    struct Case {
        const char* what;
        // Makes the file in the folder and gives its path.
        std::function<std::filesystem::path(const ScratchDir&)> make;
        std::string loaded;
    };
    const std::string whole = PatternBytes(kFontBytes);
    std::string lastIsEnd = whole;
    lastIsEnd.back() = '\x1a';
    const Case cases[] = {
        {"a folder",
         [](const ScratchDir& dir) {
             std::filesystem::create_directory(dir.Path() / "font.fod");
             return dir.Path() / "font.fod";
         },
         ""},
        // Opens, but every read fails (the first page of memory is never mapped).
        {"a file that cannot be read",
         [](const ScratchDir&) { return std::filesystem::path("/proc/self/mem"); }, ""},
        {"1 byte", [](const ScratchDir& dir) { return dir.Write("font.fod", PatternBytes(1)); },
         PatternBytes(1)},
        {"719 bytes", [](const ScratchDir& dir) { return dir.Write("font.fod", PatternBytes(719)); },
         PatternBytes(719)},
        {"721 bytes", [](const ScratchDir& dir) { return dir.Write("font.fod", PatternBytes(721)); }, whole},
        {"720 bytes of 26",
         [](const ScratchDir& dir) { return dir.Write("font.fod", std::string(720, '\x1a')); }, ""},
        {"the byte 26 last", [&](const ScratchDir& dir) { return dir.Write("font.fod", lastIsEnd); },
         whole.substr(0, 719)},
        // Sparse: only the font is on the disk, and the reader must stop after it.
        {"a gigabyte",
         [&](const ScratchDir& dir) {
             const std::filesystem::path path = dir.Write("font.fod", whole);
             std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
             return path;
         },
         whole},
        // A device is no font file, even one that gives bytes.
        {"a stream without end", [](const ScratchDir&) { return std::filesystem::path("/dev/zero"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir("bad-font");
        const std::filesystem::path path = c.make(dir);
        TestMachine machine;
        ReadFontFile(*machine.game, path.string());
        ExpectGlyphs(*machine.game, c.loaded);
    }
}

// Only the system's permissions can make a file unreadable to an ordinary user; the superuser
// reads every file anyway.
TEST(BadFontFile, AFileWithoutReadPermissionLoadsNothingUnlessTheSystemAllowsIt) {
    ScratchDir dir("no-permission");
    const std::filesystem::path path = dir.Write("font.fod", PatternBytes(kFontBytes));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    const bool readable = ::access(path.c_str(), R_OK) == 0;
    TestMachine machine;
    ReadFontFile(*machine.game, path.string());
    ExpectGlyphs(*machine.game, readable ? PatternBytes(kFontBytes) : "");
}

// Something called quadrake.fod in the current directory that is no regular file is no font: the
// one beside the program is read. A FIFO no one writes to once held up the start for ever.
TEST(BadFontFile, WhatIsNoRegularFileOfTheFontsNameIsPassedOver) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"a folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
        {"a FIFO", [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a character device",
         [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir work("odd-work");
        ScratchDir program("odd-program");
        c.make(work.Path() / "quadrake.fod");
        program.Write("quadrake.fod", PatternBytes(kFontBytes));
        const CurrentDirectory inWork(work.Path());
        TestMachine machine;
        machine.game->programDir = program.Path();
        const HangGuard guard;
        ReadFontFile(*machine.game, "quadrake.fod");
        ExpectGlyphs(*machine.game, PatternBytes(kFontBytes));
    }
}

}  // namespace
}  // namespace quadrake
