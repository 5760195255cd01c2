#pragma once
// The file a recording is written into while the game is played. It cannot be written whole
// and renamed into place at the end, since what was played must be in it as it goes (a game that
// is killed, or a disk that fills, still leaves a recording that replays up to there). So it is
// a new file that never overwrites one, each batch of lines written at once, and a batch that
// cannot be written whole is cut off again.

#include <sys/types.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "files/file_write.h"
#include "replay/recorder.h"
#include "replay/run_outputs.h"

namespace quadrake {

// A recording refused before the game starts: its name, or the name of its final state, is
// taken (a recording never overwrites a file), or it is the script being played.
class RecordingRefused : public OutputRefused {
public:
    using OutputRefused::OutputRefused;
};

class RecordingFile : public RecordingOutput {
public:
    // Creates the file at path for the recording of a run that plays the script at scriptPath,
    // if any: a new regular file, refused (RecordingRefused) when path or path.state.json exists
    // or path is the script itself, also through a link. Something that exists and is not a
    // regular file (a device, a FIFO) is written into, and gets no final state beside it. Opened()
    // tells an open that failed. A new file still empty when it is let go without Close (the
    // game never began) is removed again.
    RecordingFile(const std::string& path, const std::optional<std::string>& scriptPath);
    ~RecordingFile() override;
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    const FileWrite& Opened() const { return opened_; }
    FileWrite Append(std::string_view lines) override;
    // How long the recording is: its whole batches.
    off_t Length() const { return length_; }
    // Cuts the recording back to a length it had, for what follows to take the place of what came
    // after (a copy of a network room playing the room's stream again); refused for anything but
    // a regular file.
    FileWrite CutTo(off_t length);
    // Flushes the recording to the disk and closes it; a failure of that (those of the batches
    // were told by Append).
    FileWrite Close();
    // Where the final state goes: path.state.json beside a regular file, none beside anything else.
    const std::optional<std::string>& StatePath() const { return statePath_; }

private:
    // What became of a write to the recording: reason empty when it was written.
    FileWrite Result(std::string reason = "") const { return {opened_.path, "recording", std::move(reason)}; }

    FileWrite opened_;
    int fd_ = -1;
    bool regular_ = false;
    off_t length_ = 0;  // the whole batches written
    std::optional<std::string> statePath_;
};

}  // namespace quadrake
