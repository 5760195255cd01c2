#include "machine/services.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "machine/input.h"
#include "machine/screen.h"
#include "support/hang_guard.h"
#include "support/test_host.h"

namespace quadrake {
namespace {

using testing::HangGuard;
using testing::TestHost;

class ServicesTest : public ::testing::Test {
protected:
    // A file of the given bytes in the test's temporary directory.
    std::string WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) {
        // A second call with the same name overwrites the first file.
        const std::string path = ::testing::TempDir() + "services_test_" + name;
        // Binary mode keeps the bytes as given. The stream is closed when the function returns, so
        // the data is on file before the caller opens the path.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Reads until the first error and returns the bytes read and the error.
    std::pair<std::vector<int>, std::string> ReadAll() {
        std::vector<int> bytes;
        // The limit ends the loop even if no error ever comes; "no error" then fails the
        // comparison in the test.
        for (int i = 0; i < 1000; ++i) {
            try {
                bytes.push_back(services.ReadInputByte());
            } catch (const DataFileError& error) {
                return {bytes, error.what()};
            }
        }
        return {bytes, "no error"};
    }

    // Members are built in this order, so host and input must stay above services, which is
    // constructed from them.
    TestHost host;
    InputState input;
    Services services{host, input, 1};
};

TEST_F(ServicesTest, ClockSecondsComesFromTheHost) {
    // The value has an exact float form, which allows the plain comparison.
    host.clockSeconds = 43200.5;
    EXPECT_EQ(services.ClockSeconds(), 43200.5f);
}

TEST_F(ServicesTest, ByteTwentySixEndsTheFile) {
    // 255 and 0 are ordinary data, and 255 must arrive as 255 and not as -1; only 26 acts as the
    // end mark.
    services.OpenInputFile(WriteFile("mark", {7, 255, 0, 26, 5, 6}));
    const auto [bytes, error] = ReadAll();
    EXPECT_EQ(bytes, (std::vector<int>{7, 255, 0}));
    EXPECT_EQ(error, "Input past end of file");
    // The bytes behind the mark stay out of reach.
    EXPECT_THROW(services.ReadInputByte(), DataFileError);
}

TEST_F(ServicesTest, ReadingBeyondTheLastByteIsAnError) {
    services.OpenInputFile(WriteFile("plain", {1, 2, 128}));
    const auto [bytes, error] = ReadAll();
    EXPECT_EQ(bytes, (std::vector<int>{1, 2, 128}));
    EXPECT_EQ(error, "Input past end of file");
}

// Only a regular file is a data file. A FIFO would hold the game up until someone wrote to it,
// and a device such as /dev/zero never ends: both are passed over at once.
TEST_F(ServicesTest, MissingFilesFoldersFifosAndDevicesAreNotFound) {
    const std::string missing = ::testing::TempDir() + "services_test_no_such_file";
    // The process id keeps test runs that share the directory apart. A FIFO left by an earlier
    // process with the same id is removed first, since mkfifo fails on an existing path.
    const std::string fifo = ::testing::TempDir() + "services_test_fifo_" + std::to_string(::getpid());
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading can block until a writer appears, so the guard has to exist
    // before the loop.
    const HangGuard guard;
    for (const std::string& path : {missing, ::testing::TempDir(), fifo, std::string("/dev/zero")}) {
        try {
            services.OpenInputFile(path);
            ADD_FAILURE() << path << " opened";
        } catch (const DataFileError& error) {
            EXPECT_STREQ(error.what(), "File not found") << path;
        }
    }
    std::filesystem::remove(fifo);
}

TEST_F(ServicesTest, OpeningAFileClosesTheOneBefore) {
    services.OpenInputFile(WriteFile("first", {1, 2, 3}));
    EXPECT_EQ(services.ReadInputByte(), 1);
    services.OpenInputFile(WriteFile("second", {9}));
    // Bytes 2 and 3 of the first file are still unread here and must not turn up.
    EXPECT_EQ(ReadAll().first, std::vector<int>{9});
    // Reopening after the end starts again from the first byte.
    services.OpenInputFile(WriteFile("second", {9}));
    EXPECT_EQ(services.ReadInputByte(), 9);
}

TEST_F(ServicesTest, NothingCanBeReadAfterClosing) {
    services.OpenInputFile(WriteFile("closed", {1, 2}));
    services.CloseInputFile();
    EXPECT_THROW(services.ReadInputByte(), DataFileError);
}

TEST_F(ServicesTest, EndProgramClosesTheFileAndEndsWithStatusZero) {
    services.OpenInputFile(WriteFile("end", {1, 2}));
    try {
        // ProgramEnd carries the exit status. Catching it lets the test go on and check that the
        // file is closed.
        services.EndProgram();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
    EXPECT_THROW(services.ReadInputByte(), DataFileError);
}

TEST(ServicesPause, WaitsAShareOfThePacePeriod) {
    TestHost host;
    InputState input;
    Services normal(host, input, 1);
    // The expected waits fit pace / (2 * argument): 1 / 100 = 0.01, 1 / 500 = 0.002 and, for pace
    // 2, 2 / 80 = 0.025.
    normal.Pause(50);
    normal.Pause(250);
    Services slow(host, input, 2);
    slow.Pause(40);
    // Both Services share one host, so the waits form a single list in call order. The size must
    // be right before the list is indexed.
    ASSERT_EQ(host.pauses.size(), 3u);
    EXPECT_DOUBLE_EQ(host.pauses[0], 0.01);
    EXPECT_DOUBLE_EQ(host.pauses[1], 0.002);
    EXPECT_DOUBLE_EQ(host.pauses[2], 0.025);
}

TEST(ServicesPause, PaceZeroNeverWaits) {
    TestHost host;
    InputState input;
    // At pace 0 the host is not asked to wait at all, not even for a time of zero.
    Services fast(host, input, 0);
    fast.Pause(50);
    fast.Pause(1);
    EXPECT_TRUE(host.pauses.empty());
}

// The hook runs after the pause is over, for the input too (a click in it is forgotten), with the
// pause's length; at pace 0 there is no pause and no hook, and an empty hook ends it.
TEST(ServicesPause, TheHookRunsAtTheEndOfEachPauseWithItsLength) {
    for (const double pace : {1.0, 0.0}) {
        SCOPED_TRACE("pace " + std::to_string(pace));
        TestHost host;
        InputState input;
        Services services(host, input, pace);
        host.duringPause = [&] {
            input.PressButton(kLeftButton);
            input.ReleaseButton(kLeftButton);
        };
        std::vector<double> seen;
        services.OnPauseEnded([&](double seconds) {
            EXPECT_EQ(input.buttonsLatched, 0) << "the pause ended before the hook";
            EXPECT_EQ(host.pauses.size(), seen.size() + 1);
            seen.push_back(seconds);
        });
        services.Pause(50);
        services.Pause(250);
        services.OnPauseEnded({});
        services.Pause(40);
        EXPECT_EQ(seen, pace == 0 ? std::vector<double>{} : std::vector<double>({0.01, 0.002}));
    }
}

// A game made again on the machine finds the services as they were made: the same seed gives
// the same numbers as on a new machine (a seed keeps the low bits of the state before it), no
// file is open and no hook runs.
TEST_F(ServicesTest, ResetPutsBackTheGeneratorTheFileAndTheHook) {
    services.SeedRandom(12345);
    for (int i = 0; i < 7; ++i) services.RandomUnit();
    services.OpenInputFile(WriteFile("reset", {1, 2, 3}));
    int hooked = 0;
    services.OnPauseEnded([&hooked](double) { ++hooked; });
    services.Reset();

    TestHost freshHost;
    InputState freshInput;
    Services fresh(freshHost, freshInput, 1);
    services.SeedRandom(4321);
    fresh.SeedRandom(4321);
    EXPECT_EQ(services.RandomState(), fresh.RandomState());
    EXPECT_EQ(services.RandomUnit(), fresh.RandomUnit());
    EXPECT_THROW(services.ReadInputByte(), DataFileError);
    services.Pause(50);
    EXPECT_EQ(hooked, 0);
}

// The presses the player makes during a pause, as the window takes them in while it waits.
struct PauseCase {
    const char* name;
    std::vector<std::pair<bool, int>> presses;  // pressed (true) or released, the button bit
    int buttonsAfter;                           // what MouseButtons reports after the pause
};

// GoogleTest finds this overload through the namespace of PauseCase and shows the name in its
// messages instead of raw bytes.
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class ServicesPauseInput : public ::testing::TestWithParam<PauseCase> {};

TEST_P(ServicesPauseInput, AClickDuringAPauseIsForgottenAndAHeldButtonIsHeld) {
    const PauseCase& c = GetParam();
    InputState state;
    TestHost host;
    Screen screen;
    Input input(state, screen, host);
    // Services and Input share state, which is how a pause can affect what MouseButtons reports.
    // The pace must not be 0, or there would be no wait during which the presses could happen.
    Services services(host, state, 1);
    host.duringPause = [&] {
        for (const auto& [pressed, bit] : c.presses) {
            if (pressed) {
                state.PressButton(bit);
            } else {
                state.ReleaseButton(bit);
            }
        }
    };
    services.Pause(50);
    EXPECT_EQ(input.MouseButtons(), c.buttonsAfter);
}

// In the last case the left click is dropped while the right button stays down, so the result is
// kRightButton alone, without the left bit.
INSTANTIATE_TEST_SUITE_P(
    Presses, ServicesPauseInput,
    ::testing::Values(
        PauseCase{"a click", {{true, kLeftButton}, {false, kLeftButton}}, 0},
        PauseCase{"a double click",
                  {{true, kLeftButton}, {false, kLeftButton}, {true, kLeftButton}, {false, kLeftButton}},
                  0},
        PauseCase{"a press still held", {{true, kLeftButton}}, kLeftButton},
        PauseCase{"a click, then a press still held",
                  {{true, kLeftButton}, {false, kLeftButton}, {true, kRightButton}},
                  kRightButton}),
    [](const ::testing::TestParamInfo<PauseCase>& info) {
        std::string name;
        // Blanks and commas are not allowed in test names, so "a click, then" becomes
        // "a_click__then". Case names must still differ after this.
        for (const char* c = info.param.name; *c != '\0'; ++c) name += std::isalnum(*c) != 0 ? *c : '_';
        return name;
    });

TEST(ServicesRandom, GeneratorLivesInTheServices) {
    TestHost host;
    InputState input;
    Services services(host, input, 1);
    // A new generator starts at 327680 (0x50000), which can only be seen before the seeding below
    // replaces it.
    EXPECT_EQ(services.RandomState(), 327680u);
    services.SeedRandom(43200.0);
    EXPECT_EQ(services.RandomState(), 0x58E500u);  // see random_test.cpp for the bit pattern
}

}  // namespace
}  // namespace quadrake
