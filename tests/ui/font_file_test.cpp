// The menu font as the build makes it: the encoder, its checks of the glyph source, and the
// built quadrake.fod drawn back through the game's own text drawing.

#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/scratch_dir.h"
#include "support/test_machine.h"
#include "ui/font.h"

namespace quadrake {
namespace {

using testing::ScratchDir;
using testing::TestMachine;

// A glyph as its source writes it: nine lines of four '#' or '.'.
using Glyph = std::array<std::string, 9>;
const Glyph kBlankGlyph = {"....", "....", "....", "....", "....", "....", "....", "....", "...."};

const std::string kBuiltFont = QUADRAKE_BUILD_DIR "/bin/quadrake.fod";
const std::string kFontSource = QUADRAKE_TEST_DATA "/../data/quadrake_font.txt";
const std::string kEncoder = QUADRAKE_BUILD_DIR "/tools/encode_font";

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<int, Glyph> ReadGlyphSource(const std::string& path) {
    std::istringstream in(ReadBytes(path));
    std::map<int, Glyph> glyphs;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("char ")) continue;
        Glyph& glyph = glyphs[std::stoi(line.substr(5))];
        for (std::string& pixels : glyph) std::getline(in, pixels);
    }
    return glyphs;
}

// Draws one character with the game's text drawing and reads its cell back off the screen.
Glyph DrawnGlyph(Game& game, int code) {
    constexpr int x = 20, y = 30;
    game.screen.ClearScreen();
    DrawFontText(game, std::string(1, static_cast<char>(code)), x, y, 15, TextStyle::Plain);
    Glyph glyph;
    for (int line = 0; line < 9; ++line) {
        for (int column = 0; column < 4; ++column) {
            const bool set = game.screen.Pixel(x + column, y + line) == 15;
            glyph[static_cast<std::size_t>(line)] += set ? '#' : '.';
        }
    }
    return glyph;
}

TEST(BuiltMenuFont, DrawsEveryGlyphOfTheSource) {
    const std::map<int, Glyph> source = ReadGlyphSource(kFontSource);
    ASSERT_EQ(source.size(), 90u);
    TestMachine machine;
    ReadFontFile(*machine.game, kBuiltFont);
    for (const auto& [code, glyph] : source) {
        EXPECT_EQ(DrawnGlyph(*machine.game, code), glyph) << "character " << static_cast<char>(code);
    }
}

// The letters and digits a player could take for one another on the menu pages differ in at
// least three pixels: two are no more than a second bar across a letter (M or W beside H) or a
// pair of corners (O beside 0), which is lost at a glance in the default window.
TEST(BuiltMenuFont, KeepsLookalikeCharactersApart) {
    const std::string pairs[] = {"MH", "WH", "NH", "MW", "MN", "NW", "O0", "1I", "5S", "8B"};
    TestMachine machine;
    ReadFontFile(*machine.game, kBuiltFont);
    for (const std::string& pair : pairs) {
        const Glyph first = DrawnGlyph(*machine.game, pair[0]);
        const Glyph second = DrawnGlyph(*machine.game, pair[1]);
        int differing = 0;
        for (std::size_t line = 0; line < first.size(); ++line) {
            for (std::size_t column = 0; column < first[line].size(); ++column)
                differing += first[line][column] != second[line][column] ? 1 : 0;
        }
        EXPECT_GE(differing, 3) << pair[0] << " and " << pair[1] << " differ in " << differing << " pixels";
    }
}

TEST(BuiltMenuFont, Is720BytesWithoutTheEndOfFileByte) {
    const std::string bytes = ReadBytes(kBuiltFont);
    EXPECT_EQ(bytes.size(), 720u);
    EXPECT_EQ(bytes.find('\x1a'), std::string::npos);
}

// A source with every glyph blank, as lines: block b starts at line 11 b + 1 with its header,
// its pixel lines are lines 11 b + 2 to 11 b + 10 and line 11 b + 11 is blank.
std::vector<std::string> BlankSourceLines() {
    std::vector<std::string> lines;
    for (int code = 33; code <= 122; ++code) {
        lines.push_back("char " + std::to_string(code) + " " + std::string(1, static_cast<char>(code)));
        lines.insert(lines.end(), 9, "....");
        lines.push_back("");
    }
    return lines;
}

std::vector<std::string> SourceWithGlyph(int code, const Glyph& glyph) {
    std::vector<std::string> lines = BlankSourceLines();
    std::copy(glyph.begin(), glyph.end(), lines.begin() + 11 * (code - 33) + 1);
    return lines;
}

struct EncoderRun {
    int status = -1;
    std::string errors;
    std::filesystem::path output;
};

EncoderRun RunEncoder(const ScratchDir& dir, const std::vector<std::string>& sourceLines) {
    std::string text;
    for (const std::string& line : sourceLines) text += line + "\n";
    const std::filesystem::path source = dir.Write("font.txt", text);
    EncoderRun run;
    run.output = dir.Path() / "font.fod";
    const std::filesystem::path errors = dir.Path() / "errors.txt";
    std::filesystem::remove(run.output);
    const std::string command = "'" + kEncoder + "' '" + source.string() + "' '" + run.output.string() +
                                "' 2> '" + errors.string() + "'";
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.errors = ReadBytes(errors.string());
    return run;
}

// Each glyph would hold the row byte 26 (0001 1010) if both lines of some row went into that
// row whole: line j ...# over line j - 1 #.#.
TEST(FontEncoder, EncodesGlyphsWithoutTheEndOfFileByte) {
    const std::vector<Glyph> glyphs = {
        {"#.#.", "...#", "....", "....", "....", "....", "....", "....", "...."},
        {"....", "....", "....", "....", "....", "....", "....", "#.#.", "...#"},
        {"#.#.", "...#", "#.#.", "...#", "#.#.", "...#", "#.#.", "...#", "#.#."},
        {"...#", "#.#.", "...#", "#.#.", "...#", "#.#.", "...#", "#.#.", "...#"},
    };
    ScratchDir dir("encode");
    for (const Glyph& glyph : glyphs) {
        SCOPED_TRACE(glyph[0] + " " + glyph[1] + " ... " + glyph[8]);
        const EncoderRun run = RunEncoder(dir, SourceWithGlyph('A', glyph));
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::string bytes = ReadBytes(run.output.string());
        EXPECT_EQ(bytes.size(), 720u);
        EXPECT_EQ(bytes.find('\x1a'), std::string::npos);
        TestMachine machine;
        ReadFontFile(*machine.game, run.output.string());
        EXPECT_EQ(DrawnGlyph(*machine.game, 'A'), glyph);
        EXPECT_EQ(DrawnGlyph(*machine.game, 'Z'), kBlankGlyph);
    }
}

TEST(FontEncoder, RejectsMalformedSourcesNamingTheLine) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        void (*edit)(Lines&);
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"a pixel line of five columns", [](Lines& l) { l[2] = "#..#."; }, 3, "4 columns"},
        {"an unknown pixel character", [](Lines& l) { l[2] = "#o.."; }, 3, "unknown character 'o'"},
        {"eight pixel lines", [](Lines& l) { l.erase(l.begin() + 9); }, 10, "8 pixel lines"},
        {"ten pixel lines", [](Lines& l) { l.insert(l.begin() + 10, "...."); }, 11, "more than 9"},
        {"a header that is none", [](Lines& l) { l[0] = "glyph 33 !"; }, 1, "glyph header"},
        {"a character not of its code", [](Lines& l) { l[0] = "char 33 ?"; }, 1, "not the character"},
        {"a code out of range", [](Lines& l) { l[0] = "char 32 !"; }, 1, "outside 33..122"},
        {"a missing code", [](Lines& l) { l.erase(l.begin() + 11, l.begin() + 22); }, 12,
         "code 34 is missing"},
        {"a duplicate code", [](Lines& l) { l.insert(l.begin() + 11, l.begin(), l.begin() + 11); }, 12,
         "code 33 is given twice"},
        {"the last code missing", [](Lines& l) { l.resize(l.size() - 11); }, 980, "code 122 is missing"},
    };
    ScratchDir dir("reject");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lines lines = BlankSourceLines();
        c.edit(lines);
        const EncoderRun run = RunEncoder(dir, lines);
        EXPECT_NE(run.status, 0);
        const std::string where = "font.txt:" + std::to_string(c.line) + ": ";
        EXPECT_NE(run.errors.find(where), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_FALSE(std::filesystem::exists(run.output));
    }
}

}  // namespace
}  // namespace quadrake
