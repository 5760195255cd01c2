// A copy of a room's game catching up: the whole log of a match of nine battles replayed by the
// host that follows a room's stream, as a player who joins late or comes back replays it, beside
// the same log replayed by the headless script player.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_machine.h"
#include "extras/extras_variant.h"
#include "extras/player_kinds.h"
#include "game/game_cycle.h"
#include "net/room_copy.h"
#include "net/room_game.h"

namespace quadrake::bench {
namespace {

constexpr int kBattles = 9;

RoomStart NineBattles() {
    RoomStart start{4321, {kSharpType, kSharpType}, {}};
    start.settings.matchLength = kBattles;
    return start;
}

// The room's stream of a match of nine battles of two SHARP players, the creator starting it and
// taking each battle's results with Enter, the server's clock running a second at a time.
std::vector<std::string> NineBattleStream() {
    RoomGame referee(NineBattles(), ProgramDir());
    Presence presence;
    presence.here[1] = true;
    std::vector<std::string> stream;
    int results = 0;
    double nowSeconds = 0;
    for (int step = 0; step < 100000 && !referee.Ended(); ++step) {
        if (referee.Lead() == 1) {
            if (results == kBattles) break;  // the match's last results taken: the menu again
            const std::vector<std::string> enter{"wait 1000", "key enter", "wait 100"};
            const TakenLines taken = referee.Play(enter);
            stream.insert(stream.end(), enter.begin(),
                          enter.begin() + static_cast<std::ptrdiff_t>(taken.count));
        }
        nowSeconds += 1;
        for (const std::string& line : referee.OwnLines(nowSeconds, presence)) {
            stream.push_back(line);
            if (line == "lead 1") ++results;
        }
    }
    return stream;
}

const std::vector<std::string>& Stream() {
    static const std::vector<std::string> stream = NineBattleStream();
    return stream;
}

// The whole log at once, then the room closed.
class WholeLog final : public RoomStream {
public:
    Came Await(std::vector<std::string>& lines, double /*patienceSeconds*/) override {
        if (given_) return Came::Closed;
        given_ = true;
        lines = Stream();
        return Came::Lines;
    }
    bool Send(const std::vector<std::string>& /*lines*/) override { return true; }
    void Hashed(int /*turn*/, std::uint64_t /*hash*/, std::string_view /*state*/) override {}

private:
    bool given_ = false;
};

void CatchUpBench(benchmark::State& state) {
    for (auto _ : state) {
        WholeLog log;
        const std::string end =
            PlayRoomCopy(NineBattles(), ProgramDir(), [&log](Machine& machine, Game& game) {
                return std::make_unique<FollowingHost>(game, machine.inputState, machine.screen, 0, log,
                                                       nullptr);
            });
        if (end.find("\"battlesPlayed\": 9,") == std::string::npos) {
            state.SkipWithError("the copy did not catch up with the match's nine battles");
            break;
        }
        benchmark::DoNotOptimize(end.data());
    }
    state.SetLabel(std::to_string(Stream().size()) + " lines");
}
BENCHMARK(CatchUpBench)->Name("CatchUp/NineBattles")->Unit(benchmark::kMillisecond);

// The reference: the same log played by the headless script player through the same game.
void ScriptReplayBench(benchmark::State& state) {
    std::string text;
    for (const std::string& line : Stream()) text += line + "\n";
    const Script script = ParseScript(text, "log");
    for (auto _ : state) {
        Machine machine(kRoomPace);
        const RoomStart start = NineBattles();
        Game game(machine, ProgramDir(), start.seed);
        game.extras.startingTypes = start.playerTypes;
        game.extras.kept = start.settings;
        machine.Attach(
            std::make_unique<HeadlessHost>(ScriptPlayer(script, machine.screen, machine.inputState, {})));
        ExtrasVariant variant;
        try {
            RunProgram(game, variant);
        } catch (const ProgramEnd&) {
        }
        if (game.extras.match.battlesPlayed != kBattles) {
            state.SkipWithError("the log is no match of nine battles");
            break;
        }
        benchmark::DoNotOptimize(game.screen.Pixels().data());
    }
}
BENCHMARK(ScriptReplayBench)->Name("CatchUp/ScriptReplayOfTheLog")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quadrake::bench
