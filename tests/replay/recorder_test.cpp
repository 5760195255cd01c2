#include "replay/recorder.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "headless/headless_host.h"
#include "headless/script_files.h"
#include "machine/services.h"
#include "replay/script.h"
#include "replay/script_player.h"

namespace quadrake {
namespace {

// A small game: a list of steps, each a poll of the keyboard, a poll of the buttons followed by
// a reading of the mouse, a pause (which ends for the input as the machine's pauses do), a move
// of the mouse by the game, or a poll of the keyboard followed by a reading of the wheel, as
// extras mode's turn reads it. It notes all it reads.
struct Step {
    enum class Kind { Key, Buttons, Pause, Move, Wheel };
    Kind kind = Kind::Key;
    double seconds = 0;  // Pause
    MousePosition to;    // Move
};

std::vector<std::string> Play(const std::vector<Step>& steps, InputState& state, Input& input, Host& host) {
    std::vector<std::string> seen;
    try {
        for (const Step& step : steps) {
            switch (step.kind) {
            case Step::Kind::Key: {
                std::string line = "key";
                // Appended piece by piece: GCC 12 warns (-Wrestrict) where a literal is put in
                // front of a temporary string.
                for (const char c : input.PollKey())
                    line.append(" ").append(std::to_string(static_cast<unsigned char>(c)));
                seen.push_back(line);
                break;
            }
            case Step::Kind::Buttons: {
                const int buttons = input.MouseButtons();
                const MousePosition mouse = input.MouseRead();
                seen.push_back("buttons " + std::to_string(buttons) + " mouse " + std::to_string(mouse.x) +
                               " " + std::to_string(mouse.y));
                break;
            }
            case Step::Kind::Pause:
                host.Delay(step.seconds);
                if (step.seconds > 0) state.EndPause();
                break;
            case Step::Kind::Move: input.MouseMove(step.to.y, step.to.x); break;
            case Step::Kind::Wheel: {
                const std::string key = input.PollKey();
                seen.push_back("key " + std::to_string(key.size()) + " wheel " +
                               std::to_string(input.MouseWheel()));
                break;
            }
            }
        }
    } catch (const ProgramEnd& end) {
        seen.push_back("end " + std::to_string(end.status));
    }
    return seen;
}

// What the player's hand does while the window brings its events in.
struct HandAction {
    enum class Kind { Mouse, Press, Release, Key, Wheel };
    Kind kind = Kind::Mouse;
    MousePosition mouse;
    int button = kLeftButton;  // Wheel: the notches, down positive
    std::string key;
};

// Stands in for the window: the hand's actions come in at chosen calls of the host, as the
// window's events come in whenever the game polls, pauses or moves the mouse; and the window may
// be closed at a chosen poll.
class HandHost : public Host {
public:
    explicit HandHost(InputState& input) : input_(input) {}

    void Poll() override {
        Act();
        if (call_ == closeAtCall) throw ProgramEnd{0};
    }
    void Delay(double /*seconds*/) override { Act(); }
    double ClockSeconds() override { return 0; }
    void MouseMoved() override { Act(); }

    std::map<int, std::vector<HandAction>> actions;  // by the number of the host's call, from 1
    int closeAtCall = -1;

private:
    void Act() {
        ++call_;
        for (const HandAction& action : actions[call_]) {
            switch (action.kind) {
            case HandAction::Kind::Mouse:
                input_.MoveMouse(action.mouse.y, action.mouse.x, kBattleMode);
                break;
            case HandAction::Kind::Press: input_.PressButton(action.button); break;
            case HandAction::Kind::Release: input_.ReleaseButton(action.button); break;
            case HandAction::Kind::Key: input_.keys.push_back(action.key); break;
            case HandAction::Kind::Wheel: input_.wheel += action.button; break;
            }
        }
    }

    InputState& input_;
    int call_ = 0;
};

// A recording kept in memory.
class StringOutput : public RecordingOutput {
public:
    FileWrite Append(std::string_view lines) override {
        text += lines;
        return {"memory", "recording", ""};
    }
    std::string text;
};

// A recording that the disk takes up to a number of bytes, then refuses.
class FillingOutput : public RecordingOutput {
public:
    explicit FillingOutput(std::size_t room) : room_(room) {}
    FileWrite Append(std::string_view lines) override {
        ++appends;
        if (text.size() + lines.size() > room_) return {"game.txt", "recording", "No space left on device"};
        text += lines;
        return {"game.txt", "recording", ""};
    }
    std::string text;
    int appends = 0;

private:
    std::size_t room_;
};

// A window whose player types "+" at every poll, and its title as the host is told it.
class TitleHost : public Host {
public:
    explicit TitleHost(InputState& input) : input_(input) {}
    void Poll() override { input_.keys.push_back("+"); }
    void Delay(double) override {}
    double ClockSeconds() override { return 0; }
    void SetStatus(const std::string& status) override { title = status; }
    std::string title;

private:
    InputState& input_;
};

// The screen in the battle mode and the input state that the hand and the game share.
struct Bench {
    Bench() { screen.SetScreenMode(kBattleMode); }
    Screen screen;
    InputState input;
};

struct Recorded {
    std::vector<std::string> seen;
    std::string script;
};

// Plays the steps in the stand-in window with the hand's actions, recording them.
Recorded Record(const std::vector<Step>& steps, const std::map<int, std::vector<HandAction>>& actions,
                int closeAtCall) {
    Bench machine;
    auto hand = std::make_unique<HandHost>(machine.input);
    hand->actions = actions;
    hand->closeAtCall = closeAtCall;
    StringOutput script;
    RecordingHost recorder(std::move(hand), machine.input, machine.screen, script);
    Input input(machine.input, machine.screen, recorder);
    Recorded recorded;
    recorded.seen = Play(steps, machine.input, input, recorder);
    recorder.Finish();
    recorded.script = script.text;
    return recorded;
}

// Plays the steps headless with the script as input, recording again.
Recorded Replay(const std::vector<Step>& steps, const std::string& script) {
    Bench machine;
    auto headless = std::make_unique<HeadlessHost>(
        ScriptPlayer(ParseScript(script, "recording"), machine.screen, machine.input,
                     PngAndJsonFiles(machine.screen, [] { return nlohmann::json::object(); })));
    StringOutput again;
    RecordingHost recorder(std::move(headless), machine.input, machine.screen, again);
    Input input(machine.input, machine.screen, recorder);
    Recorded replayed;
    replayed.seen = Play(steps, machine.input, input, recorder);
    recorder.Finish();
    replayed.script = again.text;
    return replayed;
}

void ExpectReplaysTheSame(const std::vector<Step>& steps,
                          const std::map<int, std::vector<HandAction>>& actions, int closeAtCall = -1) {
    const Recorded recorded = Record(steps, actions, closeAtCall);
    const Recorded replayed = Replay(steps, recorded.script);
    EXPECT_EQ(replayed.seen, recorded.seen) << "the recording:\n" << recorded.script;
    EXPECT_EQ(replayed.script, recorded.script);
}

constexpr Step kKey{Step::Kind::Key, 0, {}};
constexpr Step kButtons{Step::Kind::Buttons, 0, {}};
Step Pause(double seconds) { return {Step::Kind::Pause, seconds, {}}; }
Step Move(int x, int y) { return {Step::Kind::Move, 0, {.x = x, .y = y}}; }
HandAction Mouse(int x, int y) { return {HandAction::Kind::Mouse, {.x = x, .y = y}, 0, ""}; }
HandAction Press(int button = kLeftButton) { return {HandAction::Kind::Press, {}, button, ""}; }
HandAction Release(int button = kLeftButton) { return {HandAction::Kind::Release, {}, button, ""}; }
HandAction Key(std::string key) { return {HandAction::Kind::Key, {}, 0, std::move(key)}; }
HandAction Wheel(int notches) { return {HandAction::Kind::Wheel, {}, notches, ""}; }
constexpr Step kWheel{Step::Kind::Wheel, 0, {}};

TEST(RecordingHost, TheWheelsNotchesAreWrittenForThePollAtWhichTheGameReadsThem) {
    // Polls at 0, 1; a pause of 10 ms; a poll at 12.
    const std::vector<Step> steps{kWheel, kWheel, Pause(0.010), kWheel};
    const Recorded recorded = Record(steps, {{2, {Wheel(2)}}, {3, {Wheel(-1)}}}, -1);
    EXPECT_EQ(recorded.script, "wait 1\nwheel down\nwheel down\nwait 11\nwheel up\nwait 1\n");
    EXPECT_EQ(recorded.seen, (std::vector<std::string>{"key 0 wheel 0", "key 0 wheel 2", "key 0 wheel -1"}));
    ExpectReplaysTheSame(steps, {{2, {Wheel(2)}}, {3, {Wheel(-1)}}});
}

TEST(RecordingHost, WritesEachActionAtThePollThatFirstSawIt) {
    // Polls at 0, 1, 2; a pause of 10 ms; polls at 13, 14.
    const std::vector<Step> steps{kKey, kButtons, kKey, Pause(0.010), kButtons, kKey};
    const Recorded recorded =
        Record(steps, {{2, {Mouse(100, 200), Press()}}, {4, {Release(), Key("+")}}}, -1);
    EXPECT_EQ(recorded.script,
              "wait 1\nmouse 100 200\npress left\n"
              "wait 2\nrelease left\n"  // let go during the pause: at its start, where the replay's pause
                                        // takes it in
              "wait 10\nkey +\n"        // typed during the pause, seen at 13
              "wait 2\n");              // the game ended after its poll at 14
    EXPECT_EQ(recorded.seen, (std::vector<std::string>{"key", "buttons 1 mouse 100 200", "key",
                                                       "buttons 0 mouse 100 200", "key 43"}));
}

TEST(RecordingHost, AClickBetweenTwoPollsIsAPressAndARelease) {
    ExpectReplaysTheSame({kButtons, kButtons, kButtons}, {{2, {Press(), Release()}}});
    const Recorded recorded =
        Record({kButtons, kButtons}, {{2, {Press(kRightButton), Release(kRightButton)}}}, -1);
    EXPECT_NE(recorded.script.find("press right\nrelease right\n"), std::string::npos) << recorded.script;
    // Held, let go and pressed again between two polls.
    ExpectReplaysTheSame({kButtons, kButtons, kButtons, kButtons},
                         {{1, {Press()}}, {3, {Release(), Press()}}, {4, {Release()}}});
}

// The end of a pause forgets a press let go during it; the replay's pauses forget the same ones.
struct PauseClickCase {
    const char* name;
    std::vector<Step> steps;
    std::map<int, std::vector<HandAction>> actions;
    std::vector<std::string> seen;
};

void PrintTo(const PauseClickCase& c, std::ostream* os) { *os << c.name; }

class RecordingPauseClick : public ::testing::TestWithParam<PauseClickCase> {};

TEST_P(RecordingPauseClick, TheReplaySeesTheButtonsAsTheGameDid) {
    const PauseClickCase& c = GetParam();
    EXPECT_EQ(Record(c.steps, c.actions, -1).seen, c.seen);
    ExpectReplaysTheSame(c.steps, c.actions);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, RecordingPauseClick,
    ::testing::Values(PauseClickCase{"AClickDuringAPauseIsForgotten",
                                     {kButtons, Pause(0.010), kButtons},
                                     {{2, {Press(), Release()}}},
                                     {"buttons 0 mouse 0 0", "buttons 0 mouse 0 0"}},
                      PauseClickCase{"AClickDuringOnePauseOfManyIsForgotten",
                                     {kButtons, Pause(0.0125), Pause(0.0125), Pause(0.002), kKey, kButtons},
                                     {{3, {Press(kRightButton), Release(kRightButton)}}},
                                     {"buttons 0 mouse 0 0", "key", "buttons 0 mouse 0 0"}},
                      PauseClickCase{"APressStillHeldWhenThePauseEndsCounts",
                                     {kButtons, Pause(0.0125), kKey, Move(10, 10), kButtons},
                                     {{2, {Press()}}, {3, {Release()}}},
                                     {"buttons 0 mouse 0 0", "key", "buttons 1 mouse 10 10"}},
                      PauseClickCase{"APressLetGoBeforeAPauseIsForgotten",
                                     {kKey, Move(10, 10), Pause(0.0125), kButtons},
                                     {{1, {Press()}}, {2, {Release()}}},
                                     {"key", "buttons 0 mouse 10 10"}},
                      // After a pause that ends within a millisecond, a click right at the next poll cannot
                      // be written for that poll (the replay's pause would take it in and forget it): the
                      // game sees it from the next call on.
                      PauseClickCase{
                          "AClickRightAfterAnUnevenPauseCountsAtTheNextPoll",
                          {kButtons, Pause(0.0125), kKey, kButtons, kButtons},
                          {{3, {Press(), Release()}}},
                          {"buttons 0 mouse 0 0", "key", "buttons 1 mouse 0 0", "buttons 0 mouse 0 0"}},
                      PauseClickCase{"ALetGoRightAfterAnUnevenPauseCountsAtTheNextPoll",
                                     {kButtons, Pause(0.0125), kButtons, kButtons},
                                     {{2, {Press()}}, {3, {Release()}}},
                                     {"buttons 0 mouse 0 0", "buttons 1 mouse 0 0", "buttons 0 mouse 0 0"}}),
    [](const ::testing::TestParamInfo<PauseClickCase>& info) { return info.param.name; });

TEST(RecordingHost, TheMouseTheGameMovesItselfIsNotThePlayers) {
    const Recorded recorded = Record({kButtons, Move(300, 400), kButtons}, {}, -1);
    EXPECT_EQ(recorded.script.find("mouse"), std::string::npos) << recorded.script;
    // The player's move during a pause is overtaken by the game's own.
    ExpectReplaysTheSame({kButtons, Pause(0.0125), Move(300, 400), kButtons}, {{2, {Mouse(5, 6)}}});
}

TEST(RecordingHost, APlayersMoveRightAfterTheGamesOwnAfterAnUnevenPauseKeepsItsOrder) {
    // After 12.5 ms the polls fall between whole milliseconds: the poll at 14.5 cannot be named
    // by a whole-millisecond time that the replay would not take in during the pause, before the
    // game's own move. The player's move counts from the next poll on.
    const std::vector<Step> steps{kButtons, Pause(0.0125), Move(300, 400), kButtons, kButtons, kButtons};
    ExpectReplaysTheSame(steps, {{4, {Mouse(7, 9)}}});
    const Recorded recorded = Record(steps, {{4, {Mouse(7, 9)}}}, -1);
    EXPECT_EQ(recorded.seen[1], "buttons 0 mouse 300 400");
    EXPECT_EQ(recorded.seen[2], "buttons 0 mouse 7 9");
}

TEST(RecordingHost, AWindowClosedAtAPollEndsTheReplayAtThatPoll) {
    // Closed at the fourth call, the poll after the pause: the game never saw its key.
    ExpectReplaysTheSame({kKey, Pause(0.0125), kKey, kKey, kKey}, {{3, {Key("a")}}, {4, {Key("b")}}}, 4);
    ExpectReplaysTheSame({kKey, kKey, kKey}, {{1, {Key("a")}}}, 2);
}

TEST(RecordingHost, EveryKeyIsWrittenSoThatTheReplayQueuesTheSameKeys) {
    std::vector<HandAction> keys;
    for (int c = 32; c <= 126; ++c) {
        if (c != '#') keys.push_back(Key(std::string(1, static_cast<char>(c))));
    }
    for (const char* text : {"\x1b", "\r", "\t", "\b"}) keys.push_back(Key(text));
    for (const int scanCode :
         {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134, 72, 80, 75, 77, 71, 79, 73, 81, 82, 83, 15}) {
        keys.push_back(Key(std::string(1, '\0') + static_cast<char>(scanCode)));
    }
    std::vector<Step> steps(keys.size() + 1, kKey);
    ExpectReplaysTheSame(steps, {{1, keys}});
}

TEST(ScriptKeyName, TheHashKeyWhichAScriptCannotNameIsWrittenAsAnotherKeyTheGameIgnores) {
    EXPECT_EQ(ScriptKeyName("#"), "~");
    EXPECT_EQ(ScriptKeyName("+"), "+");
    EXPECT_EQ(ScriptKeyName(" "), "space");
    EXPECT_EQ(ScriptKeyName(std::string("\0\x3b", 2)), "f1");
}

TEST(RecordingHost, RandomGamesAndHandsReplayTheSame) {
    // Pauses of the game's lengths at several paces, many of them not whole milliseconds.
    const double pauses[] = {0.010, 0.0125, 0.002, 0.0025, 0.003125, 0.0005, 0.0175, 0};
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        std::vector<Step> steps;
        int calls = 0;  // the host's calls the steps make
        std::vector<Step::Kind> callKinds;
        for (int i = 0; i < 40; ++i) {
            const int pick = below(11);
            Step step = pick < 4    ? kButtons
                        : pick < 7  ? kKey
                        : pick < 9  ? Pause(pauses[below(8)])
                        : pick < 10 ? Move(below(700) - 30, below(520) - 20)
                                    : kWheel;
            steps.push_back(step);
            ++calls;
            callKinds.push_back(step.kind);
        }
        std::map<int, std::vector<HandAction>> actions;
        for (int call = 1; call <= calls; ++call) {
            const bool moveCall = callKinds[static_cast<std::size_t>(call - 1)] == Step::Kind::Move;
            for (int n = below(3); n > 0; --n) {
                const int bit = 1 << below(3);
                switch (below(moveCall ? 2 : 5)) {
                case 0: actions[call].push_back(Press(bit)); break;
                case 1: actions[call].push_back(Release(bit)); break;
                case 2: actions[call].push_back(Mouse(below(640), below(480))); break;
                case 3: actions[call].push_back(Wheel(below(5) - 2)); break;
                default:
                    actions[call].push_back(Key(std::string(1, static_cast<char>('a' + below(26)))));
                    break;
                }
            }
        }
        const int closeAtCall = below(3) == 0 ? 1 + below(calls) : -1;
        ExpectReplaysTheSame(steps, actions, closeAtCall);
        if (HasFailure()) return;
    }
}

TEST(RecordingHeader, NamesTheSeedExactlyAndTheCommandThatReplays) {
    EXPECT_EQ(RecordingHeader("1.0.2", 43210.5078125, 1, "game.txt"),
              "# quadrake 1.0.2 recording, seed 43210.5078125: replay with quadrake --headless --seed "
              "43210.5078125 --script game.txt");
    // Seeds that need many digits come back exactly; a pace other than 1 and a file name with a
    // blank are part of the command.
    for (const double seed : {0.1, 43210.507812512345, -1.0 / 3, 1e300, 5e-324}) {
        const std::string header = RecordingHeader("1.0.2", seed, 1, "game.txt");
        const std::size_t at = header.find("--seed ") + 7;
        const std::string text = header.substr(at, header.find(' ', at) - at);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), seed) << header;
    }
    EXPECT_NE(RecordingHeader("1.0.2", 0.1, 0.7, "my game.txt")
                  .find("--seed 0.1 --pace 0.7 --script 'my game.txt'"),
              std::string::npos);
}

TEST(RecordingHeader, StaysOneCommentLineWhateverTheFileNameHolds) {
    struct Case {
        const char* name;
        const char* word;  // the name as the shell is given it
    };
    const Case cases[] = {
        {"it's.txt", "'it'\\''s.txt'"},      {"a\nscreenshot x.png", "$'a\\x0Ascreenshot x.png'"},
        {"a\r\nquit", "$'a\\x0D\\x0Aquit'"}, {"it's\n\\.txt", "$'it\\'s\\x0A\\\\.txt'"},
        {"\x1b[2J", "$'\\x1B[2J'"},
    };
    for (const Case& c : cases) {
        const std::string header = RecordingHeader("1.0.2", 1, 1, c.name);
        EXPECT_EQ(header.find_first_of("\r\n"), std::string::npos) << header;
        EXPECT_TRUE(header.ends_with(std::string(" --script ") + c.word)) << header;
        EXPECT_TRUE(ParseScript(header + "\nwait 5\n", "recording").actions.empty()) << header;
    }
}

// A disk that fills during play: the first batch that does not fit is told at once, on standard
// error and in the title after what the game waits for, and the game goes on; the recording
// keeps the whole batches before it, which replay as far as they go, and nothing after.
TEST(RecordingHost, AFullDiskStopsTheRecordingOnAWholeBatchAndTellsItOnce) {
    Bench machine;
    auto title = std::make_unique<TitleHost>(machine.input);
    TitleHost& shown = *title;
    FillingOutput output(40);
    RecordingHost recorder(std::move(title), machine.input, machine.screen, output);
    Input input(machine.input, machine.screen, recorder);
    recorder.Begin("# header");
    recorder.SetStatus("main menu");
    EXPECT_EQ(shown.title, "main menu");
    {
        // Full from the first line on, before the game has said what it waits for.
        auto firstTitle = std::make_unique<TitleHost>(machine.input);
        const TitleHost& first = *firstTitle;
        FillingOutput full(0);
        RecordingHost fullAtOnce(std::move(firstTitle), machine.input, machine.screen, full);
        ::testing::internal::CaptureStderr();
        fullAtOnce.Begin("# header");
        EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(first.title, "recording stopped: No space left on device");
        EXPECT_EQ(fullAtOnce.Finish(), 1);
        EXPECT_EQ(full.text, "");
    }
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 8; ++i) {
        input.PollKey();
        recorder.Delay(0.003);
    }
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "quadrake: game.txt: cannot write the recording: No space left on device\n");
    EXPECT_EQ(shown.title, "main menu - recording stopped: No space left on device");
    recorder.SetStatus("player 1 aiming");
    EXPECT_EQ(shown.title, "player 1 aiming - recording stopped: No space left on device");
    const int appends = output.appends;
    EXPECT_EQ(recorder.Finish(), 1);
    EXPECT_EQ(output.appends, appends);
    EXPECT_EQ(output.text, "# header\nkey +\nwait 4\nkey +\n");
    EXPECT_EQ(ParseScript(output.text, "game.txt").actions.size(), 2u);
}

// The seed is written as std::to_chars writes it (the shortest text that reads back, plain or
// with an exponent, whichever is shorter), though it is made without to_chars.
TEST(RecordingHeader, WritesTheSeedAsToCharsDoes) {
    std::vector<double> seeds{0,
                              -0.0,
                              1,
                              10,
                              123000,
                              1e5,
                              1e16,
                              1e21,
                              1.5e-5,
                              0.0001,
                              0.001234,
                              5e-324,
                              1.7976931348623157e308,
                              -2.5,
                              43210.5078125,
                              1.0 / 3};
    std::mt19937_64 generator(14);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t word = bits(generator);
        double seed = 0;
        std::memcpy(&seed, &word, sizeof seed);
        if (std::isfinite(seed)) seeds.push_back(seed);
        seeds.push_back(static_cast<double>(word % 86400000) / 1000);  // times of day
    }
    for (const double seed : seeds) {
        char expected[40];
        const std::string text(expected, std::to_chars(expected, expected + sizeof expected, seed).ptr);
        const std::string header = RecordingHeader("1.0.2", seed, 1, "game.txt");
        EXPECT_NE(header.find("--seed " + text + " --script"), std::string::npos) << header;
    }
}

}  // namespace
}  // namespace quadrake
