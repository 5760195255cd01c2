/*
 * Claims the lowest free screenshot number by trying to create each name in turn, then has the PNG
 * writer fill the claimed path; nothing is remembered between calls.
 */
#include "window/screenshot_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "output/png_writer.h"

namespace quadrake {

namespace {

// Names run from quadrake-0001.png to quadrake-99999.png.
constexpr int kLastNumber = 99999;

std::filesystem::path NumberedName(const std::filesystem::path& directory, int number) {
    char name[32];
    // Pads to at least four digits: 7 gives quadrake-0007.png, while 12345 keeps all five.
    std::snprintf(name, sizeof name, "quadrake-%04d.png", number);
    return directory / std::string(name);
}

}  // namespace

FileWrite SaveNumberedScreenshot(const Screen& screen, const std::filesystem::path& directory) {
    for (int number = 1; number <= kLastNumber; ++number) {
        const std::filesystem::path path = NumberedName(directory, number);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            // Only a taken name moves on to the next number; any other error ends the search with
            // its reason.
            if (errno == EEXIST) continue;
            return {path.string(), "screenshot", std::strerror(errno)};
        }
        ::close(fd);
        FileWrite saved = WriteScreenPng(screen, path.string());
        if (saved.Failed()) {
            // Taking an error code keeps a failed removal from throwing, so the caller still gets
            // the write's own failure.
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
        return saved;
    }
    return {"", "screenshot", "every numbered name is taken"};
}

}  // namespace quadrake
