#include "headless/headless_host.h"
#include "headless/script_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <string>

#include "headless/program_signals.h"
#include "machine/services.h"

namespace quadrake {
namespace {

// The headless machine as the game sees it, with a script given as text.
class HeadlessHostTest : public ::testing::Test {
protected:
    void Start(const std::string& text) {
        host = std::make_unique<HeadlessHost>(
            ScriptPlayer(ParseScript(text, "h.txt"), screen, state, PngAndJsonFiles(screen, [this] {
                             return nlohmann::json{{"at", host->NowMs()}};
                         })));
        input = std::make_unique<Input>(state, screen, *host);
    }

    // Polls the keyboard until a key comes and returns the virtual time of that poll.
    double TimeOfNextKey() {
        for (int i = 0; i < 100000; ++i) {
            const double at = host->NowMs();
            if (!input->PollKey().empty()) return at;
        }
        return -1;
    }

    // The status of the ProgramEnd that a poll throws, or -1 when it returns.
    int PollEnd() {
        try {
            input->PollKey();
        } catch (const ProgramEnd& end) {
            return end.status;
        }
        return -1;
    }

    Screen screen;
    InputState state;
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<Input> input;
};

TEST_F(HeadlessHostTest, EveryPollTakesOneMillisecondFromZero) {
    Start("wait 1000\nquit\n");
    EXPECT_EQ(host->NowMs(), 0);
    EXPECT_EQ(host->ClockSeconds(), 43200);
    input->PollKey();
    input->MouseButtons();
    input->MouseRead();  // reads the position only: no poll, no time
    input->MouseMove(0, 0);
    EXPECT_EQ(host->NowMs(), 2);
    EXPECT_DOUBLE_EQ(host->ClockSeconds(), 43200.002);
}

TEST_F(HeadlessHostTest, AnActionTakesEffectAtThePollWhoseTimeHasCome) {
    Start("key a\nwait 5\nkey b\nwait 1\nkey c\nwait 100\n");
    EXPECT_EQ(TimeOfNextKey(), 0);  // the first poll of the run happens at time 0
    EXPECT_EQ(TimeOfNextKey(), 5);
    EXPECT_EQ(TimeOfNextKey(), 6);
}

TEST_F(HeadlessHostTest, AQuickClickShowsAtTheNextButtonPoll) {
    Start("wait 3\npress\nrelease\nwait 10\n");
    EXPECT_EQ(input->MouseButtons(), 0);  // time 0
    host->Delay(0.005);                   // 1 to 6: the click falls within
    EXPECT_EQ(input->MouseButtons(), kLeftButton);
    EXPECT_EQ(input->MouseButtons(), 0);
}

TEST_F(HeadlessHostTest, TheRunEndsAtThePollAfterTheLastAction) {
    Start("wait 2\nkey a\n");
    EXPECT_EQ(input->PollKey(), "");
    EXPECT_EQ(input->PollKey(), "");
    EXPECT_EQ(input->PollKey(), "a");  // time 2: the last line takes effect and is read
    EXPECT_EQ(PollEnd(), 0);
}

TEST_F(HeadlessHostTest, TrailingWaitsKeepTheGameRunning) {
    Start("key a\nwait 5\n");
    EXPECT_EQ(TimeOfNextKey(), 0);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(input->PollKey(), "") << i;
    EXPECT_EQ(host->NowMs(), 6);
    EXPECT_EQ(PollEnd(), 0);
}

TEST_F(HeadlessHostTest, TheEndCanComeDuringADelay) {
    Start("wait 3\nkey a\n");
    host->Delay(0.010);
    EXPECT_EQ(PollEnd(), 0);  // the key came at 3, within the delay; the poll at 10 is after it
}

TEST_F(HeadlessHostTest, AnEmptyScriptEndsAtTheSecondPoll) {
    Start("# nothing to do\n");
    EXPECT_EQ(PollEnd(), -1);  // time 0 is the script's end
    EXPECT_EQ(PollEnd(), 0);
}

TEST_F(HeadlessHostTest, ADelayAppliesTheActionsWithinItAndEndsOnTime) {
    Start("wait 10\nmouse 100 50\nwait 5\nkey x\nwait 20\n");
    host->Delay(0.012);
    EXPECT_EQ(host->NowMs(), 12);
    EXPECT_EQ(state.mouse.x, 100);  // time 10 lies within 0..12
    EXPECT_TRUE(state.keys.empty());
    host->Delay(0.003);  // 12..15: the key at 15 comes at the end, not within
    EXPECT_EQ(host->NowMs(), 15);
    EXPECT_TRUE(state.keys.empty());
    EXPECT_EQ(TimeOfNextKey(), 15);
}

TEST_F(HeadlessHostTest, DelaysAddUpExactly) {
    Start("wait 1000\n");
    for (int i = 0; i < 400; ++i) host->Delay(0.0125);  // a spark of a miss at pace 1
    EXPECT_EQ(host->NowMs(), 5000);
    EXPECT_DOUBLE_EQ(host->ClockSeconds(), 43205);
}

TEST_F(HeadlessHostTest, AScreenshotOrDumpWithinADelayHappensThere) {
    const std::string path = ::testing::TempDir() + "headless_host_test_state.json";
    Start("wait 7\nstate " + path + "\nkey a\n");
    host->Delay(0.010);
    EXPECT_EQ(state.keys.size(), 1u);
    std::ifstream in(path);
    EXPECT_EQ(nlohmann::json::parse(in), (nlohmann::json{{"at", 7}}));
    EXPECT_EQ(host->NowMs(), 10);
}

TEST_F(HeadlessHostTest, QuitWithinADelayEnds) {
    Start("wait 3\nquit\n");
    try {
        host->Delay(0.5);
        FAIL() << "no end";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
}

TEST_F(HeadlessHostTest, ServicesPauseOnTheVirtualClock) {
    Start("wait 1000\n");
    Services services(*host, state, 0.5);
    services.Pause(50);  // 500 ms x 0.5 / 50
    EXPECT_DOUBLE_EQ(host->NowMs(), 5);
    EXPECT_FLOAT_EQ(services.ClockSeconds(), 43200.005f);
}

// SIGTERM, SIGINT and SIGHUP end the run at the next poll, as closing the window does, before
// that poll's actions: the input stays as the game last saw it, and the second signal of a kind
// is no longer taken (it would end the program at once).
TEST_F(HeadlessHostTest, AnEndingSignalEndsTheRunAtTheNextPollBeforeItsActions) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        Start("key a\nwait 1\nkey b\nwait 5000\n");
        TakeProgramSignals();
        EXPECT_EQ(TimeOfNextKey(), 0);
        std::raise(signal);
        EXPECT_TRUE(EndSignalled());
        EXPECT_EQ(PollEnd(), 0);
        EXPECT_TRUE(state.keys.empty());
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
        TakeProgramSignals();
        EXPECT_FALSE(EndSignalled());
    }
}

}  // namespace
}  // namespace quadrake
