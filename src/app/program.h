#pragma once
// The program put together for every host: the command line read, the machine and the game built,
// extras mode set from the options, the kept settings, the script and the recording, the seed
// decided once, the game run and the way it ended turned into the exit status. Each host's main
// gives its own part (a ProgramHost) and runs PlayProgram.

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "replay/run_outputs.h"
#include "replay/script.h"
#include "settings/settings_store.h"
#include "state/game.h"

namespace quadrake {

// The exit status of a command line that makes no sense, a bad script or a refused recording.
inline constexpr int kUsageStatus = 2;

// The program cannot go on as asked: one line "quadrake: WHY" and the status.
class ProgramRefused : public std::runtime_error {
public:
    ProgramRefused(const std::string& why, int exitStatus) : std::runtime_error(why), status(exitStatus) {}
    int status;
};

// What a host gives the program: the desktop's window or script player, the browser's canvas.
class ProgramHost {
public:
    virtual ~ProgramHost() = default;
    // Refuses the options this host has no use for (UsageError) and readies itself before the
    // game is put together (the desktop takes the signals that end a game).
    virtual void Prepare(const Options& options) = 0;
    // The second place the menu font is looked for, after the current directory.
    virtual std::filesystem::path DataDir() const = 0;
    // Where extras mode keeps the menu's settings between runs; none when there is no such place.
    virtual std::unique_ptr<SettingsStore> KeptSettingsStore() const = 0;
    // Opens the files of the host's own that the run writes as it goes (the desktop's sound
    // track) before the game starts, each refused as a recording is (OutputRefused) and then
    // added to outputs, which holds those opened before. 0, or the exit status of one that failed.
    virtual int OpenOutputs(const Options& options, std::vector<RunOutput>& outputs) = 0;
    // The host that shows the game and feeds it input, playing the script when one is given.
    // Throws ProgramRefused when it cannot be opened.
    virtual std::unique_ptr<Host> OpenHost(const Options& options, std::optional<Script> script,
                                           Machine& machine, Game& game) = 0;
    // After the game: the files of the host's own (the desktop's sound track); the exit status
    // they give, 0 when none failed.
    virtual int Finish() = 0;
    // Plays a copy of the network room that options.room names (net/room_play.h), the player's
    // moves from hand when one is given; the exit status. Throws ProgramRefused when the room
    // cannot be played.
    virtual int PlayRoom(const Options& options, std::optional<Script> hand) = 0;
};

// The settings a script starts from, by its settings line (none: the defaults); throws ScriptError
// for a line that gives them wrongly, or outside extras mode.
KeptSettings ScriptSettings(const Script& script, const Options& options);

// The state dump of the game as the program writes it (a script's state lines, a recording's final
// state): with extras mode's records under "extras" when it plays extras mode.
nlohmann::json ProgramState(const Game& game, const InputState& input, bool extras);

// Runs the program that argv asks for on the host: the usage, the help or the version, or the
// game. Every message goes to standard error (the help and the version to standard output); the
// exit status: 0, 1 when something failed, kUsageStatus when it was asked for wrongly.
int PlayProgram(int argc, const char* const* argv, ProgramHost& host);

}  // namespace quadrake
