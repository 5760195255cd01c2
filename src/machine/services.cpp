#include "machine/services.h"

#include <utility>

#include "files/file_read.h"
#include "machine/host.h"
#include "machine/input.h"

namespace quadrake {

namespace {

// The data files mark their end with Ctrl-Z, as DOS text files do.
constexpr int kEndOfFileMark = 26;

// The most of a data file that is read; the menu font is 720 bytes.
constexpr std::size_t kLongestDataFileBytes = 1 << 16;

}  // namespace

Services::Services(Host& host, InputState& input, double pace) : host_(host), input_(input), pace_(pace) {}

void Services::Reset() {
    random_ = Random{};
    pauseEnded_ = nullptr;
    data_.reset();
    next_ = 0;
}

float Services::ClockSeconds() { return static_cast<float>(host_.ClockSeconds()); }

void Services::OpenInputFile(const std::string& path) {
    CloseInputFile();
    // A FIFO would wait for a writer and a device may never end: only a regular file is read,
    // anything else passed over at once, as a missing one.
    FileRead file = ReadFile(path, kLongestDataFileBytes, FileKinds::RegularOnly);
    if (!file.opened) throw DataFileError("File not found");
    // A file that cannot be read to its end gives the bytes before, then its end.
    data_ = std::move(file.bytes);
    next_ = 0;
}

int Services::ReadInputByte() {
    if (!data_ || next_ == data_->size()) {
        CloseInputFile();
        throw DataFileError("Input past end of file");
    }
    const int byte = static_cast<unsigned char>((*data_)[next_++]);
    if (byte == kEndOfFileMark) {
        // Every later read meets the same end, not the bytes after the mark.
        CloseInputFile();
        throw DataFileError("Input past end of file");
    }
    return byte;
}

void Services::CloseInputFile() { data_.reset(); }

void Services::EndProgram() {
    CloseInputFile();
    throw ProgramEnd{0};
}

void Services::SetStatus(const std::string& status) { host_.SetStatus(status); }

void Services::TakesText(bool takes) { host_.TakesText(takes); }

void Services::PlaySound(const SoundCue& cue) { host_.PlaySound(cue); }

void Services::Pause(int divisor) {
    if (pace_ <= 0) return;
    const double seconds = kPacePeriodSeconds * pace_ / divisor;
    host_.Delay(seconds);
    input_.EndPause();
    if (pauseEnded_) pauseEnded_(seconds);
}

}  // namespace quadrake
