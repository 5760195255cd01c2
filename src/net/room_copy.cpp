#include "net/room_copy.h"

#include <optional>
#include <stdexcept>

#include "app/command_line.h"
#include "app/program.h"
#include "app/usage.h"
#include "extras/extras_variant.h"
#include "game/game_cycle.h"
#include "json/state_dump.h"
#include "machine/services.h"
#include "replay/recorder.h"
#include "settings/settings_format.h"

namespace quadrake {

std::vector<std::string> RoomLogHeader(const RoomStart& start, const std::string& logName) {
    Options options;
    options.extras = true;
    options.playerTypes = start.playerTypes;
    std::vector<std::string> lines{
        RecordingHeader(Version(), start.seed, kRoomPace, logName, ExtrasReplayOptions(options))};
    if (start.settings != KeptSettings{})
        lines.push_back(SettingsLine(KeptSettingsJson(start.settings).dump()));
    return lines;
}

LoggedRoom ReadLoggedRoom(const std::vector<std::string>& log) {
    const std::optional<double> seed = log.empty() ? std::nullopt : RecordedSeed(log[0]);
    if (!seed || log[0].find(" --extras") == std::string::npos)
        throw std::runtime_error("the room's log does not start as a recording of extras mode");
    // The server gives a room's players in its settings line alone.
    if (log[0].find(" --players ") != std::string::npos)
        throw std::runtime_error("the room's log gives its players on its first line");
    LoggedRoom room;
    room.start.seed = *seed;
    room.firstLines = 1;
    if (log.size() > 1 && log[1].rfind("settings ", 0) == 0) {
        const KeptSettingsRead read = ReadKeptSettings(std::string_view(log[1]).substr(9));
        if (!read.problems.empty())
            throw std::runtime_error("the room's settings line: " + read.problems.front());
        room.start.settings = read.settings;
        room.firstLines = 2;
    }
    return room;
}

std::string PlayRoomCopy(const RoomStart& start, const std::filesystem::path& dataDir,
                         const CopyHost& makeHost) {
    Machine machine(kRoomPace);
    std::optional<Game> game;
    const auto newGame = [&] {
        game.emplace(machine, dataDir, start.seed);
        game->extras.startingTypes = start.playerTypes;
        game->extras.kept = start.settings;
        game->extras.online.roomGame = true;
    };
    newGame();
    std::unique_ptr<FollowingHost> host = makeHost(machine, *game);
    FollowingHost& following = *host;
    machine.Attach(std::move(host));
    for (;;) {
        try {
            ExtrasVariant variant;
            RunProgram(*game, variant);
        } catch (const ProgramEnd&) {
            break;  // the menu's QUIT, or the room closed
        } catch (const GameStartsAgain&) {
        }
        // The room's game from its start again, on the machine as it was made: the same screen
        // and input for the hand, which stays as it is, and the same board of the room's seats,
        // which is no part of the game (the stream writes it where it stood).
        const RoomBoard board = game->extras.online.board;
        machine.Reset();
        newGame();
        game->extras.online.board = board;
        following.StartAgain(*game);
    }
    following.Finish();
    return StateText(ProgramState(*game, machine.inputState, true));
}

}  // namespace quadrake
