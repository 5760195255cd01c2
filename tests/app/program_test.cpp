// The program's assembly on a host of the test's own: what the command line gives the game (extras
// mode, its players, the settings it keeps), the seed decided once before the game starts, and the
// way the program's end becomes the exit status.

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/program.h"
#include "app/usage.h"
#include "extras/player_kinds.h"
#include "settings/settings_format.h"
#include "support/menu_session.h"
#include "support/scratch_dir.h"

namespace quadrake {
namespace {

using testing::ScratchDir;

// The clock the test's host shows: the seed a game without --seed takes.
constexpr double kClockSeconds = 43210.5;

// A host whose first poll ends the program, as Esc in the menu would.
class EndAtOnce : public Host {
public:
    void Poll() override { throw ProgramEnd{0}; }
    void Delay(double /*seconds*/) override {}
    double ClockSeconds() override { return kClockSeconds; }
};

// Kept settings in memory: what was read, and every text written.
class MemoryStore : public SettingsStore {
public:
    explicit MemoryStore(std::optional<std::string> text, std::vector<std::string>& written)
        : text_(std::move(text)), written_(written) {}
    std::string Name() const override { return "memory"; }
    StoredSettings Read() override {
        return text_ ? StoredSettings{false, *text_, ""} : StoredSettings{true, "", ""};
    }
    std::string Write(const std::string& text) override {
        written_.push_back(text);
        return "";
    }

private:
    std::optional<std::string> text_;
    std::vector<std::string>& written_;
};

// What the program asked of the host and what the game was when the host opened.
class TestProgram : public ProgramHost {
public:
    void Prepare(const Options& /*options*/) override {
        if (refuseOptions) throw UsageError("not on this host");
    }
    std::filesystem::path DataDir() const override { return testing::BuiltProgramDir(); }
    std::unique_ptr<SettingsStore> KeptSettingsStore() const override {
        ++storesAsked;
        return std::make_unique<MemoryStore>(stored, written);
    }
    int OpenOutputs(const Options& /*options*/, std::vector<RunOutput>& /*outputs*/) override { return 0; }
    std::unique_ptr<Host> OpenHost(const Options& /*options*/, std::optional<Script> script,
                                   Machine& /*machine*/, Game& game) override {
        if (refuseHost) throw ProgramRefused("no screen here", 1);
        scripted = script.has_value();
        startingTypes = game.extras.startingTypes;
        keptPlayers = game.extras.kept.numPlayers;
        seen = &game;
        return std::make_unique<EndAtOnce>();
    }
    int PlayRoom(const Options& options, std::optional<Script> hand) override {
        roomAsked = options.room;
        this->hand = std::move(hand);
        return roomStatus;
    }
    int Finish() override {
        seed = seen->seed;
        numPlayers = seen->settings.numPlayers;
        playerTypes = {seen->settings.playerType[1], seen->settings.playerType[2]};
        return finishStatus;
    }

    bool refuseOptions = false;
    bool refuseHost = false;
    int finishStatus = 0;
    std::optional<std::string> stored;
    mutable int storesAsked = 0;
    mutable std::vector<std::string> written;
    bool scripted = false;
    float numPlayers = 0;
    std::vector<float> playerTypes;  // players 1 and 2 once the game started
    std::vector<float> startingTypes;
    std::optional<float> keptPlayers;
    std::optional<double> seed;
    std::optional<RoomOption> roomAsked;
    std::optional<Script> hand;  // the hand the room was given
    int roomStatus = 0;

private:
    Game* seen = nullptr;
};

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome Play(const std::vector<std::string>& words, TestProgram& host) {
    std::vector<const char*> argv{"quadrake"};
    for (const std::string& word : words) argv.push_back(word.c_str());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = PlayProgram(static_cast<int>(argv.size()), argv.data(), host);
    std::string out = ::testing::internal::GetCapturedStdout();
    return {status, out, ::testing::internal::GetCapturedStderr()};
}

TEST(Program, TheEndOfEachKindOfRunIsItsExitStatus) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::function<void(TestProgram&)> arrange;
        int status;
        std::string out;  // standard output, whole
        std::string err;  // the start of standard error
    };
    const Case cases[] = {
        {"help", {"--help"}, {}, 0, HelpText(), ""},
        {"version", {"--version"}, {}, 0, VersionText(), ""},
        {"an unknown option", {"--bogus"}, {}, kUsageStatus, "", "quadrake: "},
        {"an option that needs another",
         {"--players", "human,easy"},
         {},
         kUsageStatus,
         "",
         "quadrake: --players needs --extras"},
        {"an option the host refuses",
         {},
         [](TestProgram& h) { h.refuseOptions = true; },
         kUsageStatus,
         "",
         "quadrake: not on this host\n" + UsageText()},
        {"a host that cannot open",
         {},
         [](TestProgram& h) { h.refuseHost = true; },
         1,
         "",
         "quadrake: no screen here\n"},
        {"a missing script",
         {"--headless", "--script", "/nonexistent/script.txt"},
         {},
         kUsageStatus,
         "",
         "/nonexistent/script.txt: "},
        {"the game ended", {}, {}, 0, "", ""},
        {"the host's own files failed", {}, [](TestProgram& h) { h.finishStatus = 1; }, 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram host;
        if (c.arrange) c.arrange(host);
        const Outcome run = Play(c.words, host);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << run.err;
        if (c.err.empty()) {
            EXPECT_EQ(run.err, "");
        }
    }
}

// A room's log tells of its seats, which only extras mode has.
TEST(Program, TheLinesOfARoomsLogPlayOnlyInExtrasMode) {
    const ScratchDir dir("room-lines");
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait 5\nlead 0\n", ":2: lead: only extras mode plays network rooms: play it with --extras\n"},
        {"# a log\nseat 2 fair\n", ":2: seat: only extras mode plays network rooms: play it with --extras\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = dir.Write("log.txt", c.text).string();
        TestProgram classic;
        const Outcome refused = Play({"--headless", "--script", path}, classic);
        EXPECT_EQ(refused.status, kUsageStatus);
        EXPECT_EQ(refused.err, path + c.error);
        TestProgram extras;
        EXPECT_EQ(Play({"--headless", "--extras", "--script", path}, extras).status, 0);
        EXPECT_TRUE(extras.scripted);
    }
}

TEST(Program, TheOptionsChooseExtrasModeAndItsPlayersOnEveryHost) {
    struct Case {
        std::vector<std::string> words;
        std::vector<float> asked;    // the types asked for
        std::vector<float> started;  // players 1 and 2 as the game started
    };
    const Case cases[] = {
        {{}, {}, {kHumanType, kHumanType}},
        {{"--extras"}, {}, {kHumanType, kHumanType}},
        {{"--extras", "--players", "human,sharp"}, {kHumanType, kSharpType}, {kHumanType, kSharpType}},
    };
    for (const Case& c : cases) {
        TestProgram host;
        EXPECT_EQ(Play(c.words, host).status, 0);
        EXPECT_EQ(host.startingTypes, c.asked);
        EXPECT_EQ(host.playerTypes, c.started);
        EXPECT_EQ(host.numPlayers, 2);
    }
}

TEST(Program, ExtrasModeKeepsItsSettingsInTheHostsStoreUnlessAScriptPlays) {
    const std::string threePlayers = KeptSettingsJson([] {
                                         KeptSettings kept;
                                         kept.numPlayers = 3;
                                         return kept;
                                     }())
                                         .dump();
    {
        SCOPED_TRACE("a first run: the menu's settings written when it is left");
        TestProgram host;
        EXPECT_EQ(Play({"--extras"}, host).status, 0);
        EXPECT_EQ(host.storesAsked, 1);
        ASSERT_EQ(host.written.size(), 1U);
        EXPECT_EQ(ReadKeptSettings(host.written[0]).settings.numPlayers, 2);
    }
    {
        SCOPED_TRACE("kept settings: the game starts from them");
        TestProgram host;
        host.stored = threePlayers;
        EXPECT_EQ(Play({"--extras"}, host).status, 0);
        EXPECT_EQ(host.keptPlayers, 3);
    }
    {
        SCOPED_TRACE("the classic game keeps nothing");
        TestProgram host;
        EXPECT_EQ(Play({}, host).status, 0);
        EXPECT_EQ(host.storesAsked, 0);
    }
    {
        SCOPED_TRACE("a script's run depends on the script alone");
        ScratchDir dir("program-script");
        TestProgram host;
        host.stored = threePlayers;
        const std::string script = dir.Write("s.txt", "wait 1\n").string();
        EXPECT_EQ(Play({"--extras", "--headless", "--script", script}, host).status, 0);
        EXPECT_TRUE(host.scripted);
        EXPECT_EQ(host.storesAsked, 0);
        EXPECT_FALSE(host.keptPlayers);
    }
}

// The host plays a room's game; a script given is its player's hand, loaded but never played here.
TEST(Program, ARoomsGameIsTheHostsWithTheScriptAsItsHand) {
    ScratchDir dir("program-room");
    const std::string hand = dir.Write("hand.txt", "wait 10\nkey space\nwait 10\nkey enter\n").string();
    struct Case {
        std::vector<std::string> words;
        RoomRole role;
        std::size_t handActions;  // none: no hand
    };
    const Case cases[] = {
        {{"--extras", "--headless", "--join", "ABCDE@host:1", "--script", hand}, RoomRole::Join, 2},
        {{"--extras", "--create", "host:1", "--script", hand}, RoomRole::Create, 2},
        {{"--extras", "--headless", "--watch", "ABCDE@host:1"}, RoomRole::Watch, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[3]);
        TestProgram host;
        host.roomStatus = 3;
        EXPECT_EQ(Play(c.words, host).status, 3);
        ASSERT_TRUE(host.roomAsked);
        EXPECT_EQ(host.roomAsked->role, c.role);
        EXPECT_EQ(host.hand ? host.hand->actions.size() : 0U, c.handActions);
        EXPECT_FALSE(host.scripted) << "no game of the program's own";
        EXPECT_EQ(host.storesAsked, 0);
    }
}

TEST(Program, TheSeedIsDecidedOnceAndTheRecordingNamesIt) {
    ScratchDir dir("program-seed");
    const std::string recording = (dir.Path() / "game.txt").string();
    const struct {
        std::vector<std::string> words;
        double seed;
    } cases[] = {{{"--record", recording}, kClockSeconds}, {{"--seed", "7.25", "--record", recording}, 7.25}};
    for (const auto& c : cases) {
        std::filesystem::remove(recording);
        std::filesystem::remove(recording + ".state.json");
        TestProgram host;
        EXPECT_EQ(Play(c.words, host).status, 0);
        EXPECT_EQ(host.seed, c.seed);
        std::string header;
        std::getline(std::ifstream(recording), header);
        std::ostringstream seed;
        seed << "seed " << c.seed << ":";
        EXPECT_NE(header.find(seed.str()), std::string::npos) << header;
        EXPECT_TRUE(std::filesystem::exists(recording + ".state.json"));
    }
}

}  // namespace
}  // namespace quadrake
