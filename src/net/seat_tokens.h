#pragma once
// Where a player's program keeps the token of each seat it holds, so that the same program joining
// the same room again gets its seat back: the desktop's files, the browser's local storage.

#include <filesystem>
#include <optional>
#include <string>

#include "net/server_address.h"

namespace quadrake {

class SeatTokens {
public:
    SeatTokens() = default;
    SeatTokens(const SeatTokens&) = delete;
    SeatTokens& operator=(const SeatTokens&) = delete;
    virtual ~SeatTokens() = default;

    // The token kept for the room (by its RoomKey); none when none is kept or what is kept is no
    // token.
    virtual std::optional<std::string> Token(const std::string& room) = 0;
    // Keeps the token for the room in place of any before it; why it could not, or "".
    virtual std::string Keep(const std::string& room, const std::string& token) = 0;
    // Where the tokens are kept, as messages name it.
    virtual std::string Name() const = 0;
};

// A room's name among the kept tokens, CODE@HOST:PORT: made only of the checked room code and the
// checked address, never of anything else the network sent.
std::string RoomKey(const std::string& code, const ServerAddress& server);

// The desktop's tokens: a file for each room named by its key in folder, which is made when
// missing; each file readable by its owner alone.
class SeatTokenFiles final : public SeatTokens {
public:
    explicit SeatTokenFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::optional<std::string> Token(const std::string& room) override;
    std::string Keep(const std::string& room, const std::string& token) override;
    std::string Name() const override { return folder_.string(); }

private:
    std::filesystem::path folder_;
};

// The folder of the desktop's tokens, rooms/ beside the kept settings' file; none where there is
// no such place.
std::optional<std::filesystem::path> SeatTokenFolder(const char* configHome, const char* home);

}  // namespace quadrake
