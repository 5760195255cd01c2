// Loading the menu font: whole, short, broken and missing files, and where the file is found.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/scratch_dir.h"
#include "support/test_machine.h"
#include "ui/font.h"

namespace quadrake {
namespace {

using testing::CurrentDirectory;
using testing::ScratchDir;
using testing::TestMachine;

constexpr std::size_t kFontBytes = 720;

// The byte at offset i of the test font files: never 0 and never 26.
int PatternByte(std::size_t i) { return 0x80 | static_cast<int>(i % 0x7F); }

std::string PatternFile(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>(PatternByte(i)));
    return bytes;
}

// Expects the first `loaded` bytes of the pattern in the table, code by code and row by row,
// and 0 everywhere else.
void ExpectGlyphsLoaded(const Game& game, std::size_t loaded) {
    for (int code = kFirstGlyph; code <= kLastGlyph; ++code) {
        for (int row = 1; row <= 8; ++row) {
            const auto offset = static_cast<std::size_t>((code - kFirstGlyph) * 8 + row - 1);
            const int expected = offset < loaded ? PatternByte(offset) : 0;
            ASSERT_EQ(game.glyphs[code][row], expected) << "code " << code << " row " << row;
        }
    }
}

TEST(ReadFontFile, KeepsTheGlyphsReadBeforeTheFileEnds) {
    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // no file at all when empty
        std::size_t loaded;
    };
    std::string withEndByte = PatternFile(kFontBytes);
    withEndByte[300] = '\x1a';
    const Case cases[] = {
        {"a missing file", std::nullopt, 0},
        {"an empty file", "", 0},
        {"100 bytes: codes 33 to 44 and rows 1 to 4 of code 45", PatternFile(100), 100},
        {"a whole font", PatternFile(kFontBytes), kFontBytes},
        {"800 bytes", PatternFile(800), kFontBytes},
        {"the byte 26 at offset 300", withEndByte, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir("read");
        const std::filesystem::path path = dir.Path() / "font.fod";
        if (c.bytes) dir.Write("font.fod", *c.bytes);
        TestMachine machine;
        ReadFontFile(*machine.game, path.string());
        ExpectGlyphsLoaded(*machine.game, c.loaded);
    }
}

TEST(ReadFontFile, LooksBesideTheProgramWhenTheCurrentDirectoryHasNone) {
    const std::string name = "ui-beside-" + std::to_string(::getpid()) + ".fod";
    ASSERT_FALSE(std::filesystem::exists(name));
    ScratchDir programDir("program");
    programDir.Write(name, PatternFile(kFontBytes));
    TestMachine machine;
    machine.game->programDir = programDir.Path();
    ReadFontFile(*machine.game, name);
    ExpectGlyphsLoaded(*machine.game, kFontBytes);
}

// A file found in the current directory is the font, even a short one.
TEST(ReadFontFile, PrefersTheCurrentDirectory) {
    ScratchDir workDir("work");
    ScratchDir programDir("program");
    workDir.Write("quadrake.fod", PatternFile(100));
    programDir.Write("quadrake.fod", PatternFile(kFontBytes));
    const CurrentDirectory inWorkDir(workDir.Path());
    TestMachine machine;
    machine.game->programDir = programDir.Path();
    ReadFontFile(*machine.game, "quadrake.fod");
    ExpectGlyphsLoaded(*machine.game, 100);
}

}  // namespace
}  // namespace quadrake
