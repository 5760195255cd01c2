#pragma once
// A copy of a room's game: extras mode from the room's seed, its players and the settings it
// started from, played by a host that follows the room's stream. The server's referee and every
// player's copy are made so, and the room's log, replayed, makes the same game again.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "net/following_host.h"
#include "state/game.h"
#include "state/kept_settings.h"

namespace quadrake {

// Rooms play at the game's own pace.
inline constexpr double kRoomPace = 1;

struct RoomStart {
    double seed = 0;
    std::vector<float> playerTypes;  // as --players gives them, player 1 first; empty: the menu's
    KeptSettings settings;           // the settings the room's creator started it from
};

// The log's first lines: the recording's header, whose replay command names logName, and the
// settings line when the room started from settings.
std::vector<std::string> RoomLogHeader(const RoomStart& start, const std::string& logName);

// A room as its log gives it: how it started, and how many of the log's lines are its first lines
// (the recording's header and the settings line), before the stream.
struct LoggedRoom {
    RoomStart start;
    std::size_t firstLines = 0;
};
// Reads the first lines of a room's log; throws std::runtime_error for a log that is no recording
// of extras mode, or whose settings line does not read.
LoggedRoom ReadLoggedRoom(const std::vector<std::string>& log);

// The host a copy plays on, made around its machine and game.
using CopyHost = std::function<std::unique_ptr<FollowingHost>(Machine& machine, Game& game)>;

// Plays a copy of the room's game until the program ends (the menu's QUIT, or the room closed),
// its menu font from dataDir, and sends what its own lead wrote last; the state dump of its end.
// Where the stream starts again (a repair), so does the game, from the room's start, on the same
// machine and host.
std::string PlayRoomCopy(const RoomStart& start, const std::filesystem::path& dataDir,
                         const CopyHost& makeHost);

}  // namespace quadrake
