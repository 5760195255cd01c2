/*
 * Compares a screen with a stored palette PNG by colour number, or rewrites that PNG when the
 * environment asks for it. libpng expands the golden file to one byte per pixel, the layout of the
 * screen's own pixels, and the size is checked before the pixels because one index then walks both
 * buffers. Each check ends in a single text: empty means a match and removes an old actual
 * picture, anything else saves the screen and fails the test.
 */
#include "support/golden.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "output/png_writer.h"

namespace quadrake::testing {

namespace {

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row-major colour numbers
};

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads an indexed (palette) PNG and gives its colour numbers, or an error text in `error`.
std::optional<IndexedImage> ReadIndexedPng(const std::filesystem::path& path, std::string& error) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "libpng could not start";
        return std::nullopt;
    }
    IndexedImage image;
    // With no error handler given, libpng jumps back here on an error in the calls below, and
    // setjmp then returns non-zero. `file` and `image` are built before this point, so the return
    // still destroys them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "not a readable PNG: " + path.string();
        return std::nullopt;
    }
    png_init_io(png, file.get());
    // Packed palettes (fewer than 8 bits a pixel) are expanded to one byte per pixel; the
    // values stay colour numbers.
    png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
    // In a greyscale or RGB file the bytes are not palette indices, so comparing them with colour
    // numbers would mean nothing.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "not an indexed PNG: " + path.string();
        return std::nullopt;
    }
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    // The rows belong to `png` and go away with it, so they are copied out before the destroy
    // call.
    png_bytepp rows = png_get_rows(png, info);
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(&image.pixels[static_cast<std::size_t>(y * image.width)], rows[y],
                    static_cast<std::size_t>(image.width));
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

void WriteOrFail(const Screen& screen, const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    // ADD_FAILURE does not throw or return from the caller, so a failed write still lets the
    // mismatch report follow.
    const FileWrite written = WriteScreenPng(screen, path.string());
    if (written.Failed()) ADD_FAILURE() << "cannot write " << path << ": " << written.reason;
}

bool UpdateRequested() {
    const char* update = std::getenv("QUADRAKE_UPDATE_GOLDEN");
    // Only the exact text "1" counts; "0", "true" or an empty value still compares.
    return update != nullptr && std::string(update) == "1";
}

}  // namespace

void ExpectScreenMatchesGolden(const Screen& screen, const std::string& name) {
    const std::filesystem::path golden =
        std::filesystem::path(QUADRAKE_TEST_DATA) / "golden" / (name + ".png");
    if (UpdateRequested()) {
        WriteOrFail(screen, golden);
        return;
    }
    const std::filesystem::path actual =
        std::filesystem::path(QUADRAKE_BUILD_DIR) / "golden-actual" / (name + ".png");

    std::string error;
    const std::optional<IndexedImage> expected = ReadIndexedPng(golden, error);
    std::string difference;
    if (!expected) {
        difference = error + " (QUADRAKE_UPDATE_GOLDEN=1 writes it)";
    } else if (expected->width != screen.Width() || expected->height != screen.Height()) {
        difference = "size " + std::to_string(screen.Width()) + "x" + std::to_string(screen.Height()) +
                     ", golden " + std::to_string(expected->width) + "x" + std::to_string(expected->height);
    } else {
        const std::span<const std::uint8_t> pixels = screen.Pixels();
        std::size_t mismatches = 0;
        std::size_t first = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // The count goes up only for a differing pixel, and its old value is 0 just once, so
            // `first` keeps the earliest index.
            if (pixels[i] != expected->pixels[i] && mismatches++ == 0) first = i;
        }
        if (mismatches != 0) {
            // Row-major index back to a point: at width 320, index 650 gives x 10, y 2.
            const int x = static_cast<int>(first % static_cast<std::size_t>(screen.Width()));
            const int y = static_cast<int>(first / static_cast<std::size_t>(screen.Width()));
            difference = std::to_string(mismatches) + " pixels differ, the first at (" + std::to_string(x) +
                         ", " + std::to_string(y) + "): colour " + std::to_string(pixels[first]) +
                         ", golden " + std::to_string(expected->pixels[first]);
        }
    }
    if (difference.empty()) {
        std::error_code ignored;
        // The error_code overload does not throw when the file is missing, the usual case after a
        // match.
        std::filesystem::remove(actual, ignored);  // a picture left from an earlier failure
        return;
    }

    WriteOrFail(screen, actual);
    ADD_FAILURE() << "screen differs from golden " << golden << ": " << difference
                  << "\n  actual picture: " << actual;
}

}  // namespace quadrake::testing
