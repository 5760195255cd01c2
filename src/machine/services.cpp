#include "machine/services.h"

#include <filesystem>
#include <system_error>

#include "machine/host.h"
#include "machine/input.h"

namespace quadrake {

namespace {

// The data files mark their end with Ctrl-Z, as DOS text files do.
constexpr int kEndOfFileMark = 26;

}  // namespace

Services::Services(Host& host, InputState& input, double pace) : host_(host), input_(input), pace_(pace) {}

float Services::ClockSeconds() { return static_cast<float>(host_.ClockSeconds()); }

void Services::OpenInputFile(const std::string& path) {
    CloseInputFile();
    // A directory opens as a stream but cannot be read; to the game it is no file at all.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw DataFileError("File not found");
    file_.open(path, std::ios::in | std::ios::binary);
    if (!file_.is_open()) throw DataFileError("File not found");
}

int Services::ReadInputByte() {
    if (!file_.is_open()) throw DataFileError("Input past end of file");
    const int byte = file_.get();
    if (byte == std::ifstream::traits_type::eof() || byte == kEndOfFileMark) {
        // Every later read meets the same end, not the bytes after the mark.
        file_.setstate(std::ios::failbit);
        throw DataFileError("Input past end of file");
    }
    return byte;
}

void Services::CloseInputFile() {
    if (file_.is_open()) file_.close();
    file_.clear();
}

void Services::EndProgram() {
    CloseInputFile();
    throw ProgramEnd{0};
}

void Services::SetStatus(const std::string& status) { host_.SetStatus(status); }

void Services::Pause(int divisor) {
    if (pace_ <= 0) return;
    host_.Delay(kPacePeriodSeconds * pace_ / divisor);
    input_.EndPause();
}

}  // namespace quadrake
