// Builds the menu font quadrake.fod from its readable source.
//
//   encode_font SOURCE OUTPUT
//
// The source holds one block per character code 33..122, in code order: a line "char CODE C"
// naming the code and its character, then nine lines of four pixels each ('#' set, '.' clear),
// from the top line 0 down to line 8. Blank lines may separate the blocks.
//
// The font file holds eight row bytes per character. Row j (1..8) carries line j in its high
// nibble and line j - 1 in its low nibble, leftmost pixel in the most significant bit; the game
// ORs the two halves that cover a line. Line 0 lives only in row 1 and line 8 only in row 8;
// lines 1..7 may be put in either of their two rows. The game reads the file through a reader
// that takes the byte 26 for the end of the file, so no row may be 26.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kFirstCode = 33;
constexpr int kLastCode = 122;
constexpr int kLines = 9;
constexpr int kWidth = 4;
constexpr std::size_t kRows = 8;
constexpr std::uint8_t kEndOfFileByte = 26;

// Pixels of one line, column 0 in bit 3.
using GlyphLines = std::array<std::uint8_t, kLines>;
using GlyphRows = std::array<std::uint8_t, kRows>;

struct EncodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SourceReader {
public:
    SourceReader(std::istream& in, std::string name) : in_(in), name_(std::move(name)) {}

    std::vector<GlyphLines> ReadGlyphs() {
        std::vector<GlyphLines> glyphs;
        std::string line;
        while (NextLine(line)) {
            if (line.empty()) continue;
            const int code = ReadHeader(line, kFirstCode + static_cast<int>(glyphs.size()));
            glyphs.push_back(ReadBlock(code));
        }
        const int next = kFirstCode + static_cast<int>(glyphs.size());
        if (next <= kLastCode) Fail(lineNumber_ + 1, "code " + std::to_string(next) + " is missing");
        return glyphs;
    }

private:
    bool NextLine(std::string& line) {
        if (!std::getline(in_, line)) return false;
        ++lineNumber_;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }

    [[noreturn]] void Fail(int lineNumber, const std::string& what) const {
        throw EncodeError(name_ + ":" + std::to_string(lineNumber) + ": " + what);
    }

    int ReadHeader(const std::string& line, int expected) const {
        std::istringstream words(line);
        std::string keyword, character, extra;
        int code = 0;
        if (!(words >> keyword >> code >> character) || keyword != "char" || (words >> extra))
            Fail(lineNumber_, "expected a glyph header \"char CODE C\", found \"" + line + "\"");
        if (code < kFirstCode || code > kLastCode)
            Fail(lineNumber_, "code " + std::to_string(code) + " is outside 33..122");
        if (character.size() != 1 || static_cast<unsigned char>(character[0]) != code)
            Fail(lineNumber_, "\"" + character + "\" is not the character of code " + std::to_string(code));
        if (code < expected) Fail(lineNumber_, "code " + std::to_string(code) + " is given twice");
        if (code > expected) Fail(lineNumber_, "code " + std::to_string(expected) + " is missing");
        return code;
    }

    GlyphLines ReadBlock(int code) {
        GlyphLines glyph{};
        std::string line;
        for (int i = 0; i < kLines; ++i) {
            if (!NextLine(line) || line.empty() || line.starts_with("char")) {
                Fail(lineNumber_, "code " + std::to_string(code) + " has " + std::to_string(i) +
                                      " pixel lines, expected 9");
            }
            glyph[static_cast<std::size_t>(i)] = ReadPixels(line);
        }
        // A tenth pixel line would otherwise be taken for a bad header.
        if (in_.peek() == '#' || in_.peek() == '.') {
            NextLine(line);
            Fail(lineNumber_, "code " + std::to_string(code) + " has more than 9 pixel lines");
        }
        return glyph;
    }

    std::uint8_t ReadPixels(const std::string& line) const {
        std::uint8_t bits = 0;
        for (const char c : line) {
            if (c != '#' && c != '.')
                Fail(lineNumber_, std::string("unknown character '") + c + "' in a pixel line");
        }
        if (line.size() != kWidth)
            Fail(lineNumber_, "a pixel line has 4 columns, this one has " + std::to_string(line.size()));
        for (int column = 0; column < kWidth; ++column) {
            if (line[static_cast<std::size_t>(column)] == '#') bits |= static_cast<std::uint8_t>(8 >> column);
        }
        return bits;
    }

    std::istream& in_;
    std::string name_;
    int lineNumber_ = 0;
};

// Each shared line goes into the high half of its upper row, so rows 2..8 have empty low halves
// and only row 1, which also holds line 0, can come out as 26 (line 0 #.#., line 1 ...#). Line 1
// then moves into the low half of row 2, which cannot make row 2 a 26 because that low half is
// 0001, not 1010. Every glyph therefore has an encoding without the byte 26.
GlyphRows EncodeGlyph(const GlyphLines& lines, int code) {
    // rows[j - 1] is row j.
    GlyphRows rows{};
    rows[0] = static_cast<std::uint8_t>(lines[1] << 4 | lines[0]);
    for (std::size_t j = 2; j <= kRows; ++j) rows[j - 1] = static_cast<std::uint8_t>(lines[j] << 4);
    if (rows[0] == kEndOfFileByte) {
        rows[0] = lines[0];
        rows[1] |= lines[1];
    }
    for (const std::uint8_t row : rows) {
        if (row == kEndOfFileByte) {
            throw EncodeError("character " + std::string(1, static_cast<char>(code)) + " (code " +
                              std::to_string(code) + ") cannot be encoded without the byte 26");
        }
    }
    return rows;
}

void WriteFont(const std::vector<GlyphLines>& glyphs, const std::filesystem::path& path) {
    std::string bytes;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        for (const std::uint8_t row : EncodeGlyph(glyphs[i], kFirstCode + static_cast<int>(i)))
            bytes.push_back(static_cast<char>(row));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw EncodeError(path.string() + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: encode_font SOURCE OUTPUT\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw EncodeError(std::string(argv[1]) + ": cannot be read");
        const std::vector<GlyphLines> glyphs = SourceReader(in, argv[1]).ReadGlyphs();
        WriteFont(glyphs, argv[2]);
    } catch (const EncodeError& error) {
        std::cerr << "encode_font: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
