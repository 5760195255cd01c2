#include "machine/services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Opening a FIFO for reading waits for a writer, and a device may never end; opened without
    // waiting and looked at before reading, such a file is passed over at once, as a missing one.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) throw DataFileError("File not found");
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw DataFileError("File not found");
    }
    file_.reset(::fdopen(descriptor, "rb"));
    if (!file_) {
        ::close(descriptor);
        throw DataFileError("File not found");
    }
}

int Services::ReadInputByte() {
    if (!file_) throw DataFileError("Input past end of file");
    const int byte = std::fgetc(file_.get());
    if (byte == EOF || byte == kEndOfFileMark) {
        // Every later read meets the same end, not the bytes after the mark.
        CloseInputFile();
        throw DataFileError("Input past end of file");
    }
    return byte;
}

void Services::CloseInputFile() { file_.reset(); }

void Services::EndProgram() {
    CloseInputFile();
    throw ProgramEnd{0};
}

void Services::SetStatus(const std::string& status) { host_.SetStatus(status); }

void Services::PlaySound(const SoundCue& cue) { host_.PlaySound(cue); }

void Services::MenuLeft() {
    if (menuLeft_) menuLeft_();
}

void Services::Pause(int divisor) {
    if (pace_ <= 0) return;
    const double seconds = kPacePeriodSeconds * pace_ / divisor;
    host_.Delay(seconds);
    input_.EndPause();
    if (pauseEnded_) pauseEnded_(seconds);
}

}  // namespace quadrake
