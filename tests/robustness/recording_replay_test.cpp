// Any recording the game writes replays headless to the identical final state. Many random
// sessions of the whole program are recorded as the program records them: played by the random
// player the way a window's player plays (the hand's input comes in at the polls and, now and
// then, during the game's pauses), ended by the player quitting, by the window closing, or by
// SIGTERM, SIGINT or SIGHUP at a random moment. Each recording is replayed headless, itself
// recorded, and sometimes ended by a signal too: the replay ends in the same state (the game's
// state dump with the mouse and buttons), recording it gives the same recording, and a replay
// ended by a signal replays to its own end in turn. QUADRAKE_RECORDING_SEED=N plays only seed N.

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_cycle.h"
#include "game/variant.h"
#include "headless/headless_host.h"
#include "headless/program_signals.h"
#include "headless/script_files.h"
#include "json/state_dump.h"
#include "machine/machine.h"
#include "machine/services.h"
#include "replay/recorder.h"
#include "replay/script.h"
#include "replay/script_player.h"
#include "robustness/random_player.h"
#include "state/game.h"

namespace quadrake::testing {
namespace {

constexpr int kShards = 4;
constexpr int kSessionsPerShard = 40;
constexpr const char* kFileName = "recording.txt";

// A recording kept in memory.
class StringOutput : public RecordingOutput {
public:
    FileWrite Append(std::string_view lines) override {
        text += lines;
        return {kFileName, "recording", ""};
    }
    std::string text;
};

// A signal at one chosen call of the host (a poll or a pause), raised for real so that it takes
// the way of the program's own handler. The host around which it stands ends the program at its
// next poll, as the window and the headless host do; the window's hand may bring input in during
// that last poll, and during pauses.
struct Interruption {
    std::int64_t atCall = -1;  // none when negative
    int signal = SIGTERM;
    bool handInPauses = false;
};

class InterruptedHost : public Host {
public:
    InterruptedHost(std::unique_ptr<Host> inner, const Interruption& interruption, InputState& input,
                    const Screen& screen, std::mt19937& random)
        : inner_(std::move(inner)), interruption_(interruption), input_(input), screen_(screen),
          random_(random) {}

    void Poll() override {
        Call();
        inner_->Poll();
        if (EndSignalled()) throw ProgramEnd{0};
    }
    void Delay(double seconds) override {
        Call();
        if (interruption_.handInPauses && std::bernoulli_distribution(0.05)(random_)) HandDuringPause();
        inner_->Delay(seconds);
    }
    double ClockSeconds() override { return inner_->ClockSeconds(); }
    void MouseMoved() override { inner_->MouseMoved(); }
    void SetStatus(const std::string& status) override { inner_->SetStatus(status); }

private:
    void Call() {
        if (calls_++ == interruption_.atCall) std::raise(interruption_.signal);
    }
    void HandDuringPause() {
        const int mode = screen_.Mode();
        switch (std::uniform_int_distribution<int>(0, 2)(random_)) {
        case 0:
            input_.MoveMouse(std::uniform_int_distribution<int>(0, MouseRangeY(mode))(random_),
                             std::uniform_int_distribution<int>(0, MouseRangeX(mode))(random_), mode);
            break;
        case 1: input_.PressButton(1 << std::uniform_int_distribution<int>(0, 2)(random_)); break;
        default: input_.ReleaseButton(1 << std::uniform_int_distribution<int>(0, 2)(random_)); break;
        }
    }

    std::unique_ptr<Host> inner_;
    Interruption interruption_;
    InputState& input_;
    const Screen& screen_;
    std::mt19937& random_;
    std::int64_t calls_ = 0;
};

struct Run {
    std::string recording;
    nlohmann::json state;
    int status = -1;
};

// Runs the whole program on a fresh machine with the host that makeHost builds for it, recorded
// as the program records it.
template <typename MakeHost>
Run Record(double seed, double pace, const Interruption& interruption, std::mt19937& random,
           MakeHost makeHost) {
    Machine machine(pace);
    Game game(machine, std::filesystem::path(QUADRAKE_BUILD_DIR) / "bin", seed);
    StringOutput output;
    auto interrupted = std::make_unique<InterruptedHost>(makeHost(machine, game), interruption,
                                                         machine.inputState, machine.screen, random);
    auto recorder =
        std::make_unique<RecordingHost>(std::move(interrupted), machine.inputState, machine.screen, output);
    RecordingHost& recording = *recorder;
    machine.Attach(std::move(recorder));
    TakeProgramSignals();
    recording.Begin(RecordingHeader("test", seed, pace, kFileName));
    Run run;
    try {
        Variant classic;
        RunProgram(game, classic);
    } catch (const ProgramEnd& end) {
        run.status = end.status;
    }
    if (recording.Finish() != 0) run.status = 1;
    run.recording = output.text;
    run.state = StateWithInput(game, machine.inputState);
    return run;
}

Run Replay(const std::string& recording, double seed, double pace, const Interruption& interruption,
           std::mt19937& random) {
    return Record(seed, pace, interruption, random, [&](Machine& machine, Game& game) {
        return std::make_unique<HeadlessHost>(ScriptPlayer(
            ParseScript(recording, kFileName), machine.screen, machine.inputState,
            PngAndJsonFiles(machine.screen, [&] { return StateWithInput(game, machine.inputState); })));
    });
}

std::vector<std::string> DifferingKeys(const nlohmann::json& a, const nlohmann::json& b) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : a.items()) {
        if (!b.contains(key) || b[key] != value) keys.push_back(key);
    }
    return keys;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) joined += " " + word;
    return joined;
}

// Where two recordings part, with the lines before.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    std::size_t from = at;
    for (int lines = 0; from > 0 && lines < 4; lines += a[from - 1] == '\n') --from;
    return "after\n" + a.substr(from, at - from) + "\n<<< " + a.substr(at, 40) + "\n>>> " + b.substr(at, 40);
}

Interruption RandomInterruption(std::mt19937& random, std::int64_t longestCall) {
    Interruption interruption;
    if (std::bernoulli_distribution(0.6)(random)) {
        interruption.atCall = std::uniform_int_distribution<std::int64_t>(0, longestCall)(random);
    }
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    interruption.signal = signals[std::uniform_int_distribution<int>(0, 2)(random)];
    return interruption;
}

struct Tally {
    int sessions = 0;
    int signalled = 0;
    int replaysSignalled = 0;
    int battles = 0;
    std::size_t recordedLines = 0;
};

// One session: the player's game recorded, its replay, and the replay of a replay cut short.
void PlaySession(std::uint32_t seed, Tally& tally) {
    std::mt19937 random(seed);
    const double paces[] = {0, 0.25, 0.7, 1};
    const double pace = paces[std::uniform_int_distribution<int>(0, 3)(random)];
    const double gameSeed = std::uniform_real_distribution<double>(0, 86400)(random);
    RandomPlayRules rules;
    rules.eventLimit = std::uniform_int_distribution<std::int64_t>(50, 1500)(random);
    RandomPlayTally playTally;

    Interruption played = RandomInterruption(random, 4 * rules.eventLimit);
    played.handInPauses = true;
    const Run recorded = Record(gameSeed, pace, played, random, [&](Machine& machine, Game& game) {
        auto player = std::make_unique<RandomPlayer>(random, machine.inputState, playTally, rules);
        player->Watch(game);
        return player;
    });
    ASSERT_EQ(recorded.status, 0);
    tally.signalled += EndSignalled();
    tally.battles += playTally.games;
    tally.recordedLines +=
        static_cast<std::size_t>(std::count(recorded.recording.begin(), recorded.recording.end(), '\n'));

    const Run replayed = Replay(recorded.recording, gameSeed, pace, {}, random);
    ASSERT_EQ(replayed.status, 0);
    EXPECT_EQ(replayed.state, recorded.state)
        << "the replay ends in another state:" << Joined(DifferingKeys(recorded.state, replayed.state))
        << "\nthe recording:\n"
        << recorded.recording;
    EXPECT_TRUE(replayed.recording == recorded.recording)
        << "recording the replay gives another recording: "
        << FirstDifference(recorded.recording, replayed.recording);

    // The replay, headless, ended by a signal at a random moment: its recording replays in turn.
    const Interruption cut = RandomInterruption(random, 4 * rules.eventLimit);
    const Run cutShort = Replay(recorded.recording, gameSeed, pace, cut, random);
    tally.replaysSignalled += EndSignalled();
    ASSERT_EQ(cutShort.status, 0);
    const Run again = Replay(cutShort.recording, gameSeed, pace, {}, random);
    EXPECT_EQ(again.state, cutShort.state) << "the replay of a replay ended by a signal ends elsewhere:"
                                           << Joined(DifferingKeys(cutShort.state, again.state));
    EXPECT_TRUE(again.recording == cutShort.recording)
        << "recording the replay of a replay ended by a signal gives another recording: "
        << FirstDifference(cutShort.recording, again.recording);
    ++tally.sessions;
}

std::optional<std::uint32_t> OnlySeed() {
    const char* seed = std::getenv("QUADRAKE_RECORDING_SEED");
    if (seed == nullptr || *seed == '\0') return std::nullopt;
    return static_cast<std::uint32_t>(std::stoul(seed));
}

class RecordingReplay : public ::testing::TestWithParam<int> {};

TEST_P(RecordingReplay, EveryRecordingReplaysToTheSameState) {
    const int shard = GetParam();
    std::vector<std::uint32_t> seeds;
    if (const auto only = OnlySeed()) {
        if (shard != 0) GTEST_SKIP() << "seed " << *only << " is played in shard 0";
        seeds.push_back(*only);
    } else {
        for (int i = 1; i <= kSessionsPerShard; ++i)
            seeds.push_back(static_cast<std::uint32_t>(shard * kSessionsPerShard + i));
    }
    Tally tally;
    for (const std::uint32_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed) +
                     " (replay it with QUADRAKE_RECORDING_SEED=" + std::to_string(seed) + ")");
        PlaySession(seed, tally);
        if (HasFailure()) return;
    }
    std::cout << "recording replay, shard " << shard << ": " << tally.sessions << " sessions, "
              << tally.signalled << " ended by a signal, " << tally.replaysSignalled
              << " replays ended by a signal, " << tally.battles << " battles, " << tally.recordedLines
              << " recorded lines\n";
    if (seeds.size() > 1) {
        EXPECT_GT(tally.signalled, 0);
        EXPECT_GT(tally.replaysSignalled, 0);
        EXPECT_GT(tally.battles, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, RecordingReplay, ::testing::Range(0, kShards));

}  // namespace
}  // namespace quadrake::testing
