/*
 * Plays short scripts into a real Screen and InputState and checks what they leave there: mouse,
 * buttons, keys, files and exit status. A test builds a player from text, then calls RunUntil with
 * times it picks itself, so nothing waits on a clock. The player works on the fixture's screen and
 * input, so results are read from those members. A quit or a failed write leaves RunUntil as a
 * ProgramEnd, which EndStatus turns into a number.
 */
#include "replay/script_player.h"
#include "headless/script_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "machine/services.h"

namespace quadrake {
namespace {

// A file that cannot be opened reads as an empty string, without an error; binary mode keeps the
// bytes of a PNG as they are.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ScriptPlayerTest : public ::testing::Test {
protected:
    // The state writer counts its calls and puts the number of keys queued so far into the JSON,
    // so a dump shows at which point of the script it ran.
    ScriptPlayer Player(const std::string& text) {
        return ScriptPlayer(ParseScript(text, "p.txt"), screen, input, PngAndJsonFiles(screen, [this] {
                                ++dumps;
                                return nlohmann::json{{"gravity", 9.8}, {"keys", input.keys.size()}};
                            }));
    }

    // The status ProgramEnd carries out of RunUntil, or -1 when it returns.
    int EndStatus(ScriptPlayer& player, double nowMs) {
        try {
            player.RunUntil(nowMs);
        } catch (const ProgramEnd& end) {
            return end.status;
        }
        return -1;
    }

    std::string Temp(const std::string& name) { return ::testing::TempDir() + "script_player_test_" + name; }

    Screen screen;
    InputState input;
    int dumps = 0;
};

TEST_F(ScriptPlayerTest, AppliesTheActionsWhoseTimeHasCome) {
    // Mouse and press fall at 0 ms, release and key a at 10, key b at 10 + 5 = 15.
    ScriptPlayer player = Player("mouse 100 50\npress\nwait 10\nrelease\nkey a\nwait 5\nkey b\n");
    player.RunUntil(0);
    EXPECT_EQ(input.mouse.x, 100);
    EXPECT_EQ(input.mouse.y, 50);
    EXPECT_EQ(input.buttonsDown, kLeftButton);
    EXPECT_EQ(input.buttonsLatched, kLeftButton);
    player.RunUntil(9.5);
    EXPECT_EQ(input.buttonsDown, kLeftButton);
    EXPECT_TRUE(input.keys.empty());
    player.RunUntil(10);
    EXPECT_EQ(input.buttonsDown, 0);
    EXPECT_EQ(input.buttonsLatched, kLeftButton);  // still to be reported
    ASSERT_EQ(input.keys.size(), 1u);
    EXPECT_FALSE(player.Finished());
    player.RunUntil(1000);
    EXPECT_EQ(input.keys.back(), "b");
    EXPECT_TRUE(player.Finished());
    player.RunUntil(2000);  // nothing is applied twice
    EXPECT_EQ(input.keys.size(), 2u);
}

TEST_F(ScriptPlayerTest, ClampsTheMouseToTheCurrentMode) {
    ScriptPlayer player = Player("mouse 700 300\nwait 1\nmouse -3 300\n");
    player.RunUntil(0);
    // x runs to 639 even in the 320-wide mode.
    EXPECT_EQ(input.mouse.x, 639);
    EXPECT_EQ(input.mouse.y, 199);  // the 320x200 mode
    // The mode changes after the script was parsed and 300 now stays 300, so the limits are those
    // of the moment the action is applied.
    screen.SetScreenMode(kBattleMode);
    player.RunUntil(1);
    EXPECT_EQ(input.mouse.x, 0);
    EXPECT_EQ(input.mouse.y, 300);
}

TEST_F(ScriptPlayerTest, ButtonsByName) {
    ScriptPlayer player = Player("press right\npress middle\nrelease right\n");
    player.RunUntil(0);
    EXPECT_EQ(input.buttonsDown, kMiddleButton);
    EXPECT_EQ(input.buttonsLatched, kRightButton | kMiddleButton);
}

TEST_F(ScriptPlayerTest, QuitEndsWithStatusZeroAndStopsThere) {
    ScriptPlayer player = Player("key a\nquit\nkey b\n");
    EXPECT_EQ(EndStatus(player, 0), 0);
    // Key b is also due at 0 ms, but the exception leaves before it.
    EXPECT_EQ(input.keys.size(), 1u);
}

TEST_F(ScriptPlayerTest, StateDumpIsTheWritersJsonAtThatMoment) {
    const std::string path = Temp("state.json");
    std::filesystem::remove(path);
    ScriptPlayer player = Player("key a\nstate " + path + "\nkey b\n");
    player.RunUntil(0);
    EXPECT_EQ(dumps, 1);
    const nlohmann::json written = nlohmann::json::parse(ReadFile(path));
    // One key: the dump ran after key a and before key b, though all are due at 0 ms.
    EXPECT_EQ(written, (nlohmann::json{{"gravity", 9.8}, {"keys", 1}}));
}

TEST_F(ScriptPlayerTest, SameStateSameBytes) {
    const std::string first = Temp("first.json");
    const std::string second = Temp("second.json");
    ScriptPlayer player = Player("state " + first + "\nstate " + second + "\n");
    player.RunUntil(0);
    // Two unwritten files would both read as empty and compare equal.
    EXPECT_FALSE(ReadFile(first).empty());
    EXPECT_EQ(ReadFile(first), ReadFile(second));
}

TEST_F(ScriptPlayerTest, ScreenshotIsAnIndexedPngOfTheScreen) {
    const std::string path = Temp("shot.png");
    std::filesystem::remove(path);
    ScriptPlayer player = Player("screenshot " + path + "\n");
    player.RunUntil(0);
    const std::string png = ReadFile(path);
    // 8 bytes of signature and 25 of the header chunk make 33; the checks below index into them.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Width and height are big-endian: 0x0140 is 320, 0xC8 is 200. The length 8 is given because
    // the literal holds zero bytes.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x40\0\0\0\xC8", 8));  // 320 x 200
    EXPECT_EQ(png[24], 8);                                                   // bit depth
    EXPECT_EQ(png[25], 3);                                                   // palette
}

TEST_F(ScriptPlayerTest, AFileThatCannotBeWrittenEndsWithStatusOne) {
    const std::string missingDir = Temp("no_such_dir");
    std::filesystem::remove_all(missingDir);
    for (const std::string action : {"screenshot", "state"}) {
        const std::string path = missingDir + "/out";
        ScriptPlayer player = Player(action + " " + path + "\nkey a\n");
        ::testing::internal::CaptureStderr();
        const int status = EndStatus(player, 0);
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1) << action;
        EXPECT_EQ(message.rfind("quadrake: " + path + ": ", 0), 0u) << message;
        EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
        // The failed write ends the run before key a; both rounds share this input, so a key from
        // either would show.
        EXPECT_TRUE(input.keys.empty()) << action;
    }
}

}  // namespace
}  // namespace quadrake
