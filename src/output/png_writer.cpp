#include "output/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace quadrake {

namespace {

// What went wrong while libpng was writing, for the caller's message.
struct PngFailure {
    char reason[256] = "";
};

void RecordFailure(PngFailure& failure, const char* reason) {
    if (failure.reason[0] == '\0') {
        std::snprintf(failure.reason, sizeof failure.reason, "%s", reason);
    }
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    RecordFailure(*static_cast<PngFailure*>(png_get_error_ptr(png)), message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The PNG is made in memory, and the file written whole afterwards. No exception may pass
// through libpng: running out of memory is a libpng error.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    bool appended = true;
    try {
        static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    if (!appended) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

// The libpng part, kept apart from every object with a destructor because a libpng error
// leaves it by longjmp.
bool EncodePng(std::string& bytes, int width, int height, const png_color* palette, int paletteSize,
               png_bytep* rows, PngFailure& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
    if (png == nullptr) {
        RecordFailure(failure, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        RecordFailure(failure, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, AppendBytes, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, paletteSize);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

FileWrite WriteScreenPng(const Screen& screen, const std::string& path) {
    std::vector<png_color> palette;
    for (const VgaColour& colour : screen.Palette()) {
        palette.push_back({DacTo8Bit(colour.r), DacTo8Bit(colour.g), DacTo8Bit(colour.b)});
    }
    // libpng only reads the pixels, through its non-const row type.
    std::vector<png_bytep> rows;
    rows.reserve(static_cast<std::size_t>(screen.Height()));
    for (int y = 0; y < screen.Height(); ++y) {
        rows.push_back(
            const_cast<png_bytep>(screen.Pixels().data() + static_cast<std::size_t>(y * screen.Width())));
    }

    std::string bytes;
    PngFailure failure;
    if (!EncodePng(bytes, screen.Width(), screen.Height(), palette.data(), static_cast<int>(palette.size()),
                   rows.data(), failure)) {
        return {path, "screenshot", failure.reason};
    }
    return WriteWholeFile(path, bytes, "screenshot");
}

}  // namespace quadrake
