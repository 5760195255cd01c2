#pragma once
// A room's log replayed by the program's assembly, as `quadrake --headless --extras --script LOG`
// replays it, with the state's hash taken after every turn where a room's copy takes it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "extras/room_seat.h"
#include "headless/headless_host.h"
#include "headless/script_files.h"
#include "json/state_dump.h"
#include "net/state_hash.h"
#include "support/menu_session.h"

namespace quadrake::testing {

struct LogReplay {
    int status = -1;
    std::map<int, std::uint64_t> hashes;  // by turn
    std::string finalState;
    std::vector<std::string> statuses;  // what the game said it waits for, each once in a row
};

// The headless host, with what the game says it waits for kept.
class StatusHost final : public Host {
public:
    StatusHost(std::unique_ptr<Host> inner, std::vector<std::string>& statuses)
        : inner_(std::move(inner)), statuses_(statuses) {}
    void Poll() override { inner_->Poll(); }
    void Delay(double seconds) override { inner_->Delay(seconds); }
    double ClockSeconds() override { return inner_->ClockSeconds(); }
    void SetStatus(const std::string& status) override {
        if (statuses_.empty() || statuses_.back() != status) statuses_.push_back(status);
    }

private:
    std::unique_ptr<Host> inner_;
    std::vector<std::string>& statuses_;
};

class LogReplayProgram final : public ProgramHost {
public:
    explicit LogReplayProgram(LogReplay& replay) : replay_(replay) {}
    void Prepare(const Options& /*options*/) override {}
    std::filesystem::path DataDir() const override { return BuiltProgramDir(); }
    std::unique_ptr<SettingsStore> KeptSettingsStore() const override { return nullptr; }
    int OpenOutputs(const Options& /*options*/, std::vector<RunOutput>& /*outputs*/) override { return 0; }
    std::unique_ptr<Host> OpenHost(const Options& /*options*/, std::optional<Script> script, Machine& machine,
                                   Game& game) override {
        game_ = &game;
        input_ = &machine.inputState;
        ScriptFiles files = PngAndJsonFiles(
            machine.screen, [&game, &machine] { return ProgramState(game, machine.inputState, true); });
        files.seat = [&game](int seat, const std::string& kind) { ChangeSeat(game, seat, kind); };
        game.extras.room.leadPasses = [this](int /*lead*/) {
            const int turns = game_->extras.room.turnsPlayed;
            if (turns > 0 && replay_.hashes.count(turns) == 0)
                replay_.hashes[turns] = StateHash(*game_, *input_);
        };
        return std::make_unique<StatusHost>(
            std::make_unique<HeadlessHost>(
                ScriptPlayer(std::move(*script), machine.screen, machine.inputState, std::move(files))),
            replay_.statuses);
    }
    int Finish() override {
        replay_.finalState = StateText(ProgramState(*game_, *input_, true));
        return 0;
    }
    int PlayRoom(const Options& /*options*/, std::optional<Script> /*hand*/) override {
        throw ProgramRefused("a log's replay plays no room", 1);
    }

private:
    LogReplay& replay_;
    Game* game_ = nullptr;
    InputState* input_ = nullptr;
};

// Replays the log with the seed and the players of its room (none: as its settings line gives them).
inline LogReplay ReplayLog(const std::filesystem::path& log, const std::string& seed,
                           const std::string& players) {
    LogReplay replay;
    LogReplayProgram program(replay);
    const std::string path = log.string();
    std::vector<const char*> argv{"quadrake",   "--headless", "--extras",  "--seed",
                                  seed.c_str(), "--script",   path.c_str()};
    if (!players.empty()) argv.insert(argv.end(), {"--players", players.c_str()});
    replay.status = PlayProgram(static_cast<int>(argv.size()), argv.data(), program);
    return replay;
}

}  // namespace quadrake::testing
