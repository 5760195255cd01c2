#pragma once
// The WAV file --sound-out writes as the game goes: a new file that never overwrites one, its
// samples written as they are rendered (so that the sound takes no memory however long the game
// runs) and its sizes put in when it is closed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "replay/run_outputs.h"
#include "files/file_write.h"
#include "output/wav_writer.h"

namespace quadrake {

// Where the samples of a sound track go.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Appends the samples; what became of it (a failure is told by the caller).
    virtual FileWrite Append(const std::int16_t* samples, std::size_t count) = 0;
};

class SoundFile : public SoundOutput {
public:
    // Creates the file at path for a run that plays the script at scriptPath and writes the
    // others, as a recording is created: refused (OutputRefused) when path exists or is the
    // script or one of others, also through a link; something that exists and is not a regular
    // file (a device, a FIFO) is written into. Opened() tells an open that failed. At most
    // mostDataBytes of samples are written.
    SoundFile(const std::string& path, const std::optional<std::string>& scriptPath,
              const std::vector<RunOutput>& others, int rate,
              std::uint64_t mostDataBytes = kMostWavDataBytes);
    ~SoundFile() override;
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    const FileWrite& Opened() const { return opened_; }
    // Past the most the file holds, what fits is written and the rest left out, told once.
    FileWrite Append(const std::int16_t* samples, std::size_t count) override;
    // A new regular file that nothing was written into yet when it is let go without Close is
    // removed again. Close writes what is left, puts the sizes into the header of a regular file, flushes it
    // to the disk and closes it.
    FileWrite Close();

private:
    FileWrite Result(std::string reason = "") const { return {opened_.path, "sound", std::move(reason)}; }
    std::string Flush();

    FileWrite opened_;
    int fd_ = -1;
    bool regular_ = false;
    int rate_;
    std::uint64_t mostDataBytes_;
    std::uint64_t dataBytes_ = 0;  // taken into the file, written or waiting in pending_
    std::string pending_;
    bool full_ = false;
    bool flushed_ = false;
};

}  // namespace quadrake
