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
#include "headless/headless_host.h"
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
    // The exception unwinds the game at its first poll, so a run on this host gets through
    // start-up and then ends with status 0, with no menu or turn played.
    void Poll() override { throw ProgramEnd{0}; }
    void Delay(double /*seconds*/) override {}
    // A fixed time makes the clock's seed predictable: a run without a seed of its own must start
    // from exactly this number.
    double ClockSeconds() override { return kClockSeconds; }
};

// Kept settings in memory: what was read, and every text written.
class MemoryStore : public SettingsStore {
public:
    // The store keeps a reference to the caller's list, so the list must outlive it. That is how a
    // test can still read what was written once the program has dropped its store.
    explicit MemoryStore(std::optional<std::string> text, std::vector<std::string>& written)
        : text_(std::move(text)), written_(written) {}
    std::string Name() const override { return "memory"; }
    // The flag that comes first is true just when there is no text, which stands for a first run;
    // a text that is there, even an empty one, gives false.
    StoredSettings Read() override {
        return text_ ? StoredSettings{false, *text_, ""} : StoredSettings{true, "", ""};
    }
    // Each text is added to the list and text_ stays as it was, so a later Read still gives the
    // settings the run started with.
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
    // Throwing here stands for a host that cannot take the options given; the exit status table
    // expects the message followed by the usage text.
    void Prepare(const Options& /*options*/) override {
        if (refuseOptions) throw UsageError("not on this host");
    }
    std::filesystem::path DataDir() const override { return testing::BuiltProgramDir(); }
    // Each call makes a new store over the same list and counts itself. A count of 0 is how the
    // tests show that a run left kept settings alone, which an empty list could not: a run may
    // read without writing.
    std::unique_ptr<SettingsStore> KeptSettingsStore() const override {
        ++storesAsked;
        return std::make_unique<MemoryStore>(stored, written);
    }
    int OpenOutputs(const Options& /*options*/, std::vector<RunOutput>& /*outputs*/) override { return 0; }
    // Notes the game as the program has set it up, before any poll, then picks the host: the given
    // script if playScript is set, else the test's own playerInput, else one that ends at once. A
    // refusal comes first and leaves all the notes at their defaults.
    std::unique_ptr<Host> OpenHost(const Options& /*options*/, std::optional<Script> script, Machine& machine,
                                   Game& game) override {
        if (refuseHost) throw ProgramRefused("no screen here", 1);
        // This must be read before the script is moved into the player below.
        scripted = script.has_value();
        startingTypes = game.extras.startingTypes;
        keptPlayers = game.extras.kept.numPlayers;
        // Finish reads the game through this pointer, so the game must still be alive then, and
        // Finish needs an OpenHost that was not refused before it.
        seen = &game;
        // Without playScript a given script is only noted in scripted: it was loaded and handed
        // over, but the run still ends at the first poll.
        if (playScript && script)
            return std::make_unique<HeadlessHost>(
                ScriptPlayer(std::move(*script), machine.screen, machine.inputState, ScriptFiles{}));
        // The program knows nothing of this input: scripted stays false, so it treats the run as a
        // game played by hand, with kept settings read and written.
        if (playerInput) {
            return std::make_unique<HeadlessHost>(ScriptPlayer(
                ParseScript(*playerInput, "player"), machine.screen, machine.inputState, ScriptFiles{}));
        }
        return std::make_unique<EndAtOnce>();
    }
    // Stands in for a whole room's game: it notes what was asked for and returns roomStatus at
    // once, so no connection is made.
    int PlayRoom(const Options& options, std::optional<Script> hand) override {
        roomAsked = options.room;
        roomOptions = options;
        // The parameter hides the field of the same name, hence this->.
        this->hand = std::move(hand);
        return roomStatus;
    }
    // Takes the values the game ended up with, where OpenHost took those it was given. Players are
    // numbered from 1 in the game, so playerTypes[0] is player 1.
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
    // Mutable, as is the list below, because KeptSettingsStore is const and still has to count and
    // to hand out a list that can be written to.
    mutable int storesAsked = 0;
    mutable std::vector<std::string> written;
    bool scripted = false;
    float numPlayers = 0;
    std::vector<float> playerTypes;  // players 1 and 2 once the game started
    std::vector<float> startingTypes;
    std::optional<float> keptPlayers;
    // Set by Finish alone, so it stays empty in a run that never gets there.
    std::optional<double> seed;
    bool playScript = false;  // the game plays the script given, in place of ending at once
    // What the player does, as a script's text, in a game without a script (the window's).
    std::optional<std::string> playerInput;
    std::optional<RoomOption> roomAsked;
    std::optional<Options> roomOptions;
    std::optional<Script> hand;  // the hand the room was given
    int roomStatus = 0;

private:
    Game* seen = nullptr;
};

// What a run shows from outside: its exit status and the whole of both output streams.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs the program in this process as if started with these words, after a program name of its
// own. The argument array points into the strings of words, which therefore have to stay unchanged
// until PlayProgram returns. The host is the caller's, so its notes can be read afterwards.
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
        // Sets the host up for the case; left empty where the defaults will do, which is why it is
        // tested before the call.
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
        // A new host for each case, so that a refusal or a status set for one does not carry over
        // to the next.
        TestProgram host;
        if (c.arrange) c.arrange(host);
        const Outcome run = Play(c.words, host);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        // Only as much of the output as the case names is compared, so "quadrake: " accepts
        // whatever message follows it. An empty err would match anything this way; the check below
        // then asks for silence.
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
        // What follows the script's path in the message. Both texts have the room's line second,
        // hence ":2:".
        const char* error;
    };
    const Case cases[] = {
        {"wait 5\nlead 0\n", ":2: lead: only extras mode plays network rooms: play it with --extras\n"},
        {"# a log\nseat 2 fair\n", ":2: seat: only extras mode plays network rooms: play it with --extras\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = dir.Write("log.txt", c.text).string();
        // The same file is played twice, with --extras as the only difference, so the refusal can
        // come from nothing else in it.
        TestProgram classic;
        const Outcome refused = Play({"--headless", "--script", path}, classic);
        EXPECT_EQ(refused.status, kUsageStatus);
        EXPECT_EQ(refused.err, path + c.error);
        TestProgram extras;
        EXPECT_EQ(Play({"--headless", "--extras", "--script", path}, extras).status, 0);
        // The script got as far as the host, so its room line was accepted; the line itself is not
        // played, as the host ends at the first poll.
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
        // The types asked for are empty without --players, yet both players still start as human:
        // the default is filled in by the game, not by the options.
        EXPECT_EQ(host.startingTypes, c.asked);
        EXPECT_EQ(host.playerTypes, c.started);
        EXPECT_EQ(host.numPlayers, 2);
    }
}

TEST(Program, ExtrasModeKeepsItsSettingsInTheHostsStoreUnlessAScriptPlays) {
    // The text a store would hold after a run with three players. Three differs from the usual
    // two, so a run that starts from it can be told from one that does not.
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
        // The store is asked for once and serves both the read at the start and the write at the
        // end.
        EXPECT_EQ(host.storesAsked, 1);
        ASSERT_EQ(host.written.size(), 1U);
        EXPECT_EQ(ReadKeptSettings(host.written[0]).settings.numPlayers, 2);
    }
    {
        SCOPED_TRACE("kept settings: the game starts from them");
        TestProgram host;
        host.stored = threePlayers;
        EXPECT_EQ(Play({"--extras"}, host).status, 0);
        // Noted when the host opened, so the settings were in the game before it began to run.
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
        // Settings are there to be found, so that leaving them alone is the program's choice and
        // not for want of any.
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
        // Waits are not counted as actions: the hand's four lines, two waits and two keys, give 2.
        std::size_t handActions;  // none: no hand
    };
    const Case cases[] = {
        {{"--extras", "--headless", "--join", "ABCDE@host:1", "--script", hand}, RoomRole::Join, 2},
        {{"--extras", "--headless", "--create", "host:1", "--script", hand}, RoomRole::Create, 2},
        {{"--extras", "--create", "host:1"}, RoomRole::Create, 0},
        {{"--extras", "--headless", "--watch", "ABCDE@host:1"}, RoomRole::Watch, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        TestProgram host;
        // Unlike the 0 of a game that ends at the first poll, so the exit status shows that
        // PlayRoom's result is passed on.
        host.roomStatus = 3;
        EXPECT_EQ(Play(c.words, host).status, 3);
        ASSERT_TRUE(host.roomAsked);
        EXPECT_EQ(host.roomAsked->role, c.role);
        EXPECT_EQ(host.hand ? host.hand->actions.size() : 0U, c.handActions);
        // OpenHost is what sets scripted, so false here means the hand was not given to a game at
        // home.
        EXPECT_FALSE(host.scripted) << "no game of the program's own";
        EXPECT_EQ(host.storesAsked, 0);
    }
}

// A network room's log replays alone: the first line of a recording of extras mode gives its seed
// where no --seed does; the classic game's recordings take the clock's as they always have.
TEST(Program, AnExtrasModeRecordingReplaysFromTheSeedItsFirstLineNames) {
    ScratchDir dir("program-recorded-seed");
    const std::string extras =
        dir.Write("extras.txt",
                  "# quadrake 1.0.2 recording in extras mode, seed 7.25: replay with quadrake\nwait 1\n")
            .string();
    const std::string classic =
        dir.Write("classic.txt", "# quadrake 1.0.2 recording, seed 7.25: replay with quadrake\nwait 1\n")
            .string();
    const std::string plain = dir.Write("plain.txt", "wait 1\n").string();
    struct Case {
        std::vector<std::string> words;
        // The order the cases pin down: --seed first, then the seed in the recording's first line
        // in extras mode, then the clock. Both 7.25 and the clock's 43210.5 are exact in binary,
        // so they can be compared for equality.
        double seed;
    };
    const Case cases[] = {
        {{"--extras", "--headless", "--script", extras}, 7.25},
        {{"--extras", "--headless", "--script", extras, "--seed", "3"}, 3},
        {{"--headless", "--script", classic}, kClockSeconds},
        {{"--extras", "--headless", "--script", plain}, kClockSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        TestProgram host;
        EXPECT_EQ(Play(c.words, host).status, 0);
        EXPECT_EQ(host.seed, c.seed);
    }
}

// CREATE, JOIN or WATCH on the ONLINE page ends the game at home, and the host plays that room as
// the command line would ask for it.
TEST(Program, TheOnlinePagesRequestIsPlayedAsTheRoomsOptions) {
    // The ONLINE tab, the server typed, then what the case does; a third player first.
    const std::string start = "wait 100\nclick 430 97\nwait 100\nclick 120 161\nwait 100\n";
    std::string server;
    // One key at a time with a pause after each: "h:1" becomes key h, key : and key 1, each
    // followed by wait 10.
    for (const char c : std::string("h:1")) server += std::string("key ") + c + "\nwait 10\n";
    // Tab leaves the server's field for the code's. The letters are typed small, and the address
    // expected is ABCDE@h:1, so the page turns them into capitals.
    const std::string code =
        "key tab\nwait 10\nkey a\nwait 10\nkey b\nwait 10\nkey c\nwait 10\nkey d\nwait "
        "10\nkey e\nwait 10\n";
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> words;
        std::optional<RoomRole> role;  // none: no room played
        std::string address;
        bool hand;
        int status;
    };
    const Case cases[] = {
        {"CREATE in the window, which is its hand",
         server + "click 320 91\n",
         {"--extras", "--seed", "5"},
         RoomRole::Create,
         "h:1",
         false,
         3},
        {"CREATE headless, the hand with the menu's settings",
         server + "click 320 91\n",
         {"--extras", "--headless", "--record", "R"},
         RoomRole::Create,
         "h:1",
         true,
         3},
        {"JOIN headless",
         server + code + "click 440 105\n",
         {"--extras", "--headless"},
         RoomRole::Join,
         "ABCDE@h:1",
         true,
         3},
        {"WATCH headless, without a hand",
         server + code + "click 520 105\n",
         {"--extras", "--headless"},
         RoomRole::Watch,
         "ABCDE@h:1",
         false,
         3},
        {"no request: no room",
         server + "wait 100\n",
         {"--extras", "--headless"},
         std::nullopt,
         "",
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("program-online");
        TestProgram host;
        // The buttons are pressed by the script's clicks, so here it has to be played and not just
        // noted.
        host.playScript = true;
        host.roomStatus = 3;
        std::vector<std::string> words = c.words;
        for (std::string& word : words) {
            // "R" holds the place of the recording's path, which is known only once this case has
            // its directory.
            if (word == "R") word = (dir.Path() / "game.txt").string();
        }
        words.push_back("--script");
        words.push_back(dir.Write("s.txt", start + c.script).string());
        EXPECT_EQ(Play(words, host).status, c.status);
        // A fatal check, because the lines below read through roomAsked and roomOptions. The case
        // without a role stops after it, having shown that no room was played.
        ASSERT_EQ(host.roomAsked.has_value(), c.role.has_value());
        if (!c.role) continue;
        EXPECT_EQ(host.roomAsked->role, *c.role);
        EXPECT_EQ(host.roomAsked->address, c.address);
        // What the room's game takes from the room, and the files of the game at home, are not asked.
        EXPECT_FALSE(host.roomOptions->seed);
        EXPECT_FALSE(host.roomOptions->script);
        EXPECT_FALSE(host.roomOptions->record);
        EXPECT_TRUE(host.roomOptions->extras);
        ASSERT_EQ(host.hand.has_value(), c.hand);
        if (!c.hand) continue;
        // The script was used up by the game at home, so the hand brings no key or click into the
        // room.
        EXPECT_TRUE(host.hand->actions.empty());
        // Only the room's creator brings settings: the 3 is the third player clicked at the start
        // of the script, where an untouched menu has 2. Who joins brings none.
        if (*c.role == RoomRole::Create) {
            EXPECT_EQ(ReadKeptSettings(host.hand->settings).settings.numPlayers, 3);
        } else {
            EXPECT_EQ(host.hand->settings, "");
        }
    }
}

// The server typed on the ONLINE page is kept with the settings, and offered again the next run.
TEST(Program, TheServerTypedIsKeptForTheNextRun) {
    const std::string online = "wait 100\nclick 120 161\nwait 100\n";
    TestProgram first;
    // Given as the player's input and not with --script, since a script's run would neither read
    // nor write kept settings.
    first.playerInput = online + "key h\nwait 10\nkey :\nwait 10\nkey 1\nwait 10\nclick 320 91\n";
    EXPECT_EQ(Play({"--extras"}, first).status, 0);
    ASSERT_EQ(first.written.size(), 1U);
    EXPECT_EQ(nlohmann::json::parse(first.written[0])["server"], "h:1");

    TestProgram next;
    next.stored = first.written[0];
    // Nothing is typed this time, so the address can only come from the kept settings.
    next.playerInput = online + "click 320 91\n";  // CREATE at once
    EXPECT_EQ(Play({"--extras"}, next).status, 0);
    ASSERT_TRUE(next.roomAsked);
    EXPECT_EQ(next.roomAsked->address, "h:1");
    EXPECT_TRUE(next.written.empty()) << "nothing changed";

    // A recording starts from the kept settings and names no server.
    ScratchDir dir("program-online-record");
    const std::string recording = (dir.Path() / "game.txt").string();
    TestProgram recorded;
    recorded.stored = first.written[0];
    recorded.playerInput = "wait 100\n";
    EXPECT_EQ(Play({"--extras", "--record", recording}, recorded).status, 0);
    std::ifstream in(recording);
    std::string header, settings;
    std::getline(in, header);
    std::getline(in, settings);
    // rfind from position 0 can match only at the very start, so this asks whether the line begins
    // with the text.
    EXPECT_EQ(settings.rfind("settings {", 0), 0U) << settings;
    EXPECT_EQ(settings.find("server"), std::string::npos) << settings;
}

TEST(Program, TheSeedIsDecidedOnceAndTheRecordingNamesIt) {
    ScratchDir dir("program-seed");
    const std::string recording = (dir.Path() / "game.txt").string();
    const struct {
        std::vector<std::string> words;
        double seed;
    } cases[] = {{{"--record", recording}, kClockSeconds}, {{"--seed", "7.25", "--record", recording}, 7.25}};
    for (const auto& c : cases) {
        // Both cases record to the same path. Without this the second could find the first one's
        // files and pass on them.
        std::filesystem::remove(recording);
        std::filesystem::remove(recording + ".state.json");
        TestProgram host;
        EXPECT_EQ(Play(c.words, host).status, 0);
        EXPECT_EQ(host.seed, c.seed);
        std::string header;
        std::getline(std::ifstream(recording), header);
        std::ostringstream seed;
        // The stream writes six significant digits, just enough for 43210.5, and 7.25 comes out as
        // it is. The colon ends the number, so that a longer one such as 7.251 would not match.
        seed << "seed " << c.seed << ":";
        EXPECT_NE(header.find(seed.str()), std::string::npos) << header;
        EXPECT_TRUE(std::filesystem::exists(recording + ".state.json"));
    }
}

}  // namespace
}  // namespace quadrake
