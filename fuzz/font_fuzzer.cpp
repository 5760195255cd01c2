// The menu font loader, fed any file through the data-file services: it loads exactly the bytes
// before the first byte 26 or the end of the file, 720 at most, leaves every other glyph row 0,
// and the glyphs it loaded draw inside the screen wherever the text is put.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "headless/headless_host.h"
#include "headless/script_files.h"
#include "state/game.h"
#include "ui/font.h"

namespace quadrake::fuzzing {
namespace {

constexpr std::size_t kFontBytes = 720;
constexpr int kEndOfFileMark = 26;

// A file is written for every input: in memory where the machine allows.
std::filesystem::path Folder() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// This process's font file, removed when the fuzzer exits.
struct FontFile {
    std::filesystem::path path = Folder() / ("quadrake-font-fuzzer-" + std::to_string(::getpid()) + ".fod");
    ~FontFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

std::size_t BytesTheLoaderTakes(const std::uint8_t* data, std::size_t size) {
    const std::size_t looked = std::min(size, kFontBytes);
    const auto* mark = std::find(data, data + looked, kEndOfFileMark);
    return static_cast<std::size_t>(mark - data);
}

}  // namespace
}  // namespace quadrake::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quadrake;
    using namespace quadrake::fuzzing;
    static const FontFile file;
    {
        std::ofstream out(file.path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        Require(out.good(), "the fuzzer can write its font file");
    }

    Machine machine(0);
    const auto game = std::make_unique<Game>(machine);
    machine.Attach(std::make_unique<HeadlessHost>(
        ScriptPlayer(Script{}, machine.screen, machine.inputState,
                     PngAndJsonFiles(machine.screen, [] { return nlohmann::json{}; }))));
    ReadFontFile(*game, file.path.string());

    const std::size_t loaded = BytesTheLoaderTakes(data, size);
    for (int code = kFirstGlyph; code <= kLastGlyph; ++code) {
        for (int row = 1; row <= 8; ++row) {
            const auto offset = static_cast<std::size_t>((code - kFirstGlyph) * 8 + row - 1);
            const int expected = offset < loaded ? data[offset] : 0;
            Require(game->glyphs[code][row] == expected, "each glyph row holds its byte of the file, or 0");
        }
        Require(game->glyphs[code][0] == 0, "row 0 of a glyph is never written");
    }

    // Every code with a glyph and its neighbours, with and without the shadow, along the top and
    // the bottom edge of the menu screen and past its left and right edges.
    std::string text = "\x01\xFF";
    for (int code = kFirstGlyph - 1; code <= kLastGlyph + 1; ++code) text.push_back(static_cast<char>(code));
    game->screen.SetWorldWindow(0, 0, 319, 199, true);
    DrawFontText(*game, text, -3, -5, 15, TextStyle::Shadow);
    DrawFontText(*game, text, -3, 195, 200, TextStyle::Plain);
    return 0;
}
