#pragma once
// A room's log on the server's disk, DIR/CODE.log: a recording of the room's game (its first line
// the recording's, its settings line, then the stream's lines as they came), written as it grows
// so that a server started again goes on from it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_write.h"

namespace quadrake {

// The line that ends the log of a room closed for having nobody in it too long: a room whose log
// ends so is not taken up again.
inline constexpr std::string_view kRoomClosedLine = "# room closed: nobody in it for an hour";

class RoomLog {
public:
    // A new log for the room code in dir, holding firstLines; refused (reason) when a file of that
    // name is there already.
    static RoomLog Create(const std::string& dir, const std::string& code,
                          const std::vector<std::string>& firstLines, std::string& reason);
    // The log of the room code in dir as the server left it; a last line cut short by a crash is
    // cut off. Its lines into lines; refused (reason) when it cannot be read or written.
    static RoomLog Resume(const std::string& dir, const std::string& code, std::vector<std::string>& lines,
                          std::string& reason);

    RoomLog(RoomLog&& other) noexcept;
    RoomLog& operator=(RoomLog&& other) noexcept;
    RoomLog(const RoomLog&) = delete;
    RoomLog& operator=(const RoomLog&) = delete;
    ~RoomLog();

    bool Open() const { return fd_ >= 0; }
    // Adds whole lines at once, or none: a batch that cannot be written whole is cut off again, so
    // the log never holds part of a line.
    FileWrite Append(const std::vector<std::string>& lines);
    // Every line of the log, read back from the disk.
    std::vector<std::string> Lines(std::string& reason) const;
    // Flushes the log to the disk.
    void Flush() const;
    const std::string& Path() const { return path_; }

private:
    RoomLog(std::string path, int fd, std::int64_t length)
        : path_(std::move(path)), fd_(fd), length_(length) {}

    std::string path_;
    int fd_ = -1;
    std::int64_t length_ = 0;
};

// The lines of a text, without their ends; a last line without its end is left out.
std::vector<std::string> WholeLines(std::string_view text);

}  // namespace quadrake
