/*
 * Parses script text and compares the resulting actions, times and line numbers, or the exact
 * error message, with what is expected. ParseScript takes a whole text, ScriptReader one line at a
 * time and LoadScript a file; a fault comes out of each as a ScriptError. Time in a script is
 * virtual: waits add up, and an action carries the sum reached where it stands. The later tests
 * feed long, unprintable and random input, where the message must stay short and printable.
 */
#include "replay/script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

namespace quadrake {
namespace {

using Kind = ScriptAction::Kind;

// Gives the message of the fault in the text, led by the file name s.txt, or a phrase that no
// expected message equals when the text parses.
std::string Error(std::string_view text) {
    try {
        ParseScript(text, "s.txt");
    } catch (const ScriptError& error) {
        return error.what();
    }
    return "no error";
}

TEST(Script, ActionsTakeTheirTimeFromTheWaitsBeforeThem) {
    const Script script = ParseScript(
        "# a demo\n"
        "mouse 10 20\n"
        "\n"
        "wait 100   # in the menu\n"
        "press\n"
        "release right\n"
        "\twait\t0\n"
        "press middle\n"
        "key t\n"
        "wait 5\n"
        "screenshot shot.png\n"
        "state dump.json\n"
        "quit\n",
        "demo.txt");
    EXPECT_EQ(script.fileName, "demo.txt");
    // The checks below index up to a[7], so a wrong count has to end the test here.
    ASSERT_EQ(script.actions.size(), 8u);
    const auto& a = script.actions;
    EXPECT_EQ(a[0].kind, Kind::Mouse);
    EXPECT_EQ(a[0].x, 10);
    EXPECT_EQ(a[0].y, 20);
    EXPECT_EQ(a[0].timeMs, 0);
    EXPECT_EQ(a[0].line, 2);
    EXPECT_EQ(a[1].kind, Kind::Press);
    // Buttons are single bits: left 1, right 2, middle 4. A press that names no button means the
    // left one.
    EXPECT_EQ(a[1].button, 1);
    EXPECT_EQ(a[1].timeMs, 100);
    EXPECT_EQ(a[1].line, 5);
    EXPECT_EQ(a[2].kind, Kind::Release);
    EXPECT_EQ(a[2].button, 2);
    EXPECT_EQ(a[2].timeMs, 100);
    EXPECT_EQ(a[3].kind, Kind::Press);
    EXPECT_EQ(a[3].button, 4);
    // The wait of 0 before this press is accepted and leaves the time at 100.
    EXPECT_EQ(a[3].timeMs, 100);
    EXPECT_EQ(a[4].kind, Kind::Key);
    EXPECT_EQ(a[4].text, "t");
    EXPECT_EQ(a[5].kind, Kind::Screenshot);
    EXPECT_EQ(a[5].text, "shot.png");
    // 100 + 0 + 5 = 105.
    EXPECT_EQ(a[5].timeMs, 105);
    EXPECT_EQ(a[5].line, 11);
    EXPECT_EQ(a[6].kind, Kind::State);
    EXPECT_EQ(a[6].text, "dump.json");
    EXPECT_EQ(a[7].kind, Kind::Quit);
    EXPECT_EQ(a[7].timeMs, 105);
    EXPECT_EQ(a[7].line, 13);
    EXPECT_EQ(script.endMs, 105);
    // Waits after the last action still lengthen the script: the key is at 0, the end at 20 + 3 =
    // 23.
    EXPECT_EQ(ParseScript("key a\nwait 20\nwait 3\n", "w").endMs, 23);
}

TEST(Script, ClickIsMousePressWaitReleaseWait) {
    // A click holds the button 30 ms and waits another 30 after letting go. Starting at 7, mouse
    // and press are at 7, the release at 37 and the key at 67.
    const Script script = ParseScript("wait 7\nclick -5 900\nkey a\n", "c");
    ASSERT_EQ(script.actions.size(), 4u);
    const auto& a = script.actions;
    EXPECT_EQ(a[0].kind, Kind::Mouse);
    EXPECT_EQ(a[0].x, -5);  // clamped only when it takes effect
    EXPECT_EQ(a[0].y, 900);
    EXPECT_EQ(a[0].timeMs, 7);
    EXPECT_EQ(a[1].kind, Kind::Press);
    EXPECT_EQ(a[1].button, 1);
    EXPECT_EQ(a[1].timeMs, 7);
    EXPECT_EQ(a[2].kind, Kind::Release);
    EXPECT_EQ(a[2].button, 1);
    EXPECT_EQ(a[2].timeMs, 37);
    EXPECT_EQ(a[3].kind, Kind::Key);
    EXPECT_EQ(a[3].timeMs, 67);
    // The three actions made from one click all carry the line of the click, so a message about
    // any of them can point into the script.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i].line, 2);
}

// The text is a std::string because an extended key starts with the byte 0, where a C string would
// end.
struct KeyCase {
    const char* word;
    std::string text;
};

class ScriptKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ScriptKeyTest, TypesTheKeyText) {
    const Script script = ParseScript(std::string("key ") + GetParam().word, "k");
    ASSERT_EQ(script.actions.size(), 1u);
    EXPECT_EQ(script.actions[0].text, GetParam().text);
}

// An extended key is the byte 0 and then the PC scan code. The braces matter: in parentheses the
// same two values would mean a count of 0 and a character, giving an empty string. Codes above
// 127, such as 133 for F11, pass through char as the same byte.
std::string Extended(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

// Single characters stand for themselves and keep their case, while longer names are spelled in
// lower case. The function keys are not one run of codes: f1 to f10 start at 59, so f10 is 68, but
// f11 and f12 are 133 and 134.
INSTANTIATE_TEST_SUITE_P(
    Keys, ScriptKeyTest,
    ::testing::Values(
        KeyCase{"+", "+"}, KeyCase{"-", "-"}, KeyCase{"t", "t"}, KeyCase{"T", "T"}, KeyCase{"~", "~"},
        KeyCase{"esc", "\x1b"}, KeyCase{"enter", "\r"}, KeyCase{"tab", "\t"}, KeyCase{"backspace", "\b"},
        KeyCase{"space", " "}, KeyCase{"up", Extended(72)}, KeyCase{"down", Extended(80)},
        KeyCase{"left", Extended(75)}, KeyCase{"right", Extended(77)}, KeyCase{"home", Extended(71)},
        KeyCase{"end", Extended(79)}, KeyCase{"pgup", Extended(73)}, KeyCase{"pgdn", Extended(81)},
        KeyCase{"ins", Extended(82)}, KeyCase{"del", Extended(83)}, KeyCase{"f1", Extended(59)},
        KeyCase{"f5", Extended(63)}, KeyCase{"f10", Extended(68)}, KeyCase{"f11", Extended(133)},
        KeyCase{"f12", Extended(134)},
        // An arrow held with Shift: the scan code, then the shift flag.
        KeyCase{"shift-up", Extended(72) + "\x01"}, KeyCase{"shift-down", Extended(80) + "\x01"},
        KeyCase{"shift-left", Extended(75) + "\x01"}, KeyCase{"shift-right", Extended(77) + "\x01"},
        // Tab held with Shift is the PC's back tab, an extended key of its own.
        KeyCase{"shift-tab", Extended(15)}));

TEST(Script, TheWheelTurnsANotchUpOrDown) {
    // The direction is carried in x, 1 for down and -1 for up. Each notch is an action of its own,
    // and turning the wheel takes no time.
    const Script script = ParseScript("wheel down\nwait 5\nwheel up\nwheel down\n", "w");
    ASSERT_EQ(script.actions.size(), 3u);
    for (const ScriptAction& action : script.actions) EXPECT_EQ(action.kind, ScriptAction::Kind::Wheel);
    EXPECT_EQ(script.actions[0].x, 1);
    EXPECT_EQ(script.actions[1].x, -1);
    EXPECT_EQ(script.actions[1].timeMs, 5);
    EXPECT_EQ(script.actions[2].x, 1);
}

TEST(Script, CommentsBlankLinesAndLineEnds) {
    const Script script =
        ParseScript("#only a comment\r\n   \r\n\t\nkey a#no blank before\r\nwait 3\r\nkey d", "e");
    ASSERT_EQ(script.actions.size(), 2u);
    EXPECT_EQ(script.actions[0].text, "a");
    EXPECT_EQ(script.actions[0].line, 4);
    EXPECT_EQ(script.actions[1].text, "d");  // the last line needs no line end
    EXPECT_EQ(script.actions[1].timeMs, 3);
    EXPECT_EQ(script.actions[1].line, 6);
}

// The settings a game starts from come before anything happens; the blanks between the words
// of the JSON are its own, and a comment ends it as it ends any line.
TEST(Script, SettingsComeBeforeTheFirstActionAsOneText) {
    const Script script =
        ParseScript("# a recording\n\nsettings {\"numPlayers\":3,  \"trace\":\ttrue} # kept\nkey a", "e");
    // Each run of blanks or tabs between words comes out as one blank: two blanks before "trace"
    // become one, and the tab before true becomes a blank.
    EXPECT_EQ(script.settings, "{\"numPlayers\":3, \"trace\": true}");
    EXPECT_EQ(script.settingsLine, 3);
    ASSERT_EQ(script.actions.size(), 1u);
    // The settings are no action and take no time, so the key after them is still at 0.
    EXPECT_EQ(script.actions[0].timeMs, 0);
    EXPECT_TRUE(ParseScript("key a", "e").settings.empty());
}

TEST(Script, EmptyTextHasNoActions) {
    EXPECT_TRUE(ParseScript("", "e").actions.empty());
    EXPECT_TRUE(ParseScript("\n\n# nothing\n", "e").actions.empty());
}

// The message is the whole expected text, with file name and line number, and is compared exactly.
struct ErrorCase {
    const char* text;
    const char* message;
};

class ScriptErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ScriptErrorTest, NamesTheFileTheLineAndTheFault) {
    EXPECT_EQ(Error(GetParam().text), GetParam().message);
}

// A few cases fix the order of the checks. A comment is cut off before arguments are counted, so a
// key followed by # has none. A number too large gets another message than a word that is no
// number. 9007199254740992, which is 2^53, is accepted as a wait, but one more millisecond is
// refused on the line that adds it, quoting the 1. A wait closes the place for settings although
// it makes no action. Seat 0 is valid for lead but not for seat.
INSTANTIATE_TEST_SUITE_P(
    Faults, ScriptErrorTest,
    ::testing::Values(
        ErrorCase{"jump", "s.txt:1: unknown action 'jump'"},
        ErrorCase{"key a\n\nMouse 1 2", "s.txt:3: unknown action 'Mouse'"},
        ErrorCase{"wait ten", "s.txt:1: wait: MS is not a whole number 0 or more: 'ten'"},
        ErrorCase{"wait -1", "s.txt:1: wait: MS is not a whole number 0 or more: '-1'"},
        ErrorCase{"wait 1.5", "s.txt:1: wait: MS is not a whole number 0 or more: '1.5'"},
        ErrorCase{"wait +3", "s.txt:1: wait: MS is not a whole number 0 or more: '+3'"},
        ErrorCase{"wait 0x10", "s.txt:1: wait: MS is not a whole number 0 or more: '0x10'"},
        ErrorCase{"wait", "s.txt:1: wait: missing argument (wait MS)"},
        ErrorCase{"wait 1 2", "s.txt:1: wait: extra argument '2' (wait MS)"},
        ErrorCase{"wait 99999999999999999999999",
                  "s.txt:1: wait: MS is too large: '99999999999999999999999'"},
        ErrorCase{"wait 9007199254740992\nwait 1", "s.txt:2: wait: MS is too large: '1'"},
        ErrorCase{"mouse 5", "s.txt:1: mouse: missing argument (mouse X Y)"},
        ErrorCase{"mouse", "s.txt:1: mouse: missing argument (mouse X Y)"},
        ErrorCase{"mouse 1 2 3", "s.txt:1: mouse: extra argument '3' (mouse X Y)"},
        ErrorCase{"mouse a 2", "s.txt:1: mouse: X is not a whole number: 'a'"},
        ErrorCase{"mouse 1 2.5", "s.txt:1: mouse: Y is not a whole number: '2.5'"},
        ErrorCase{"mouse 1 99999999999", "s.txt:1: mouse: Y is out of range: '99999999999'"},
        ErrorCase{"click 3", "s.txt:1: click: missing argument (click X Y)"},
        ErrorCase{"click x 3", "s.txt:1: click: X is not a whole number: 'x'"},
        ErrorCase{"press up", "s.txt:1: press: unknown button 'up' (left, right or middle)"},
        ErrorCase{"release LEFT", "s.txt:1: release: unknown button 'LEFT' (left, right or middle)"},
        ErrorCase{"press left right", "s.txt:1: press: extra argument 'right' (press [left|right|middle])"},
        ErrorCase{"key", "s.txt:1: key: missing argument (key K)"},
        ErrorCase{"key # a comment, not a key", "s.txt:1: key: missing argument (key K)"},
        ErrorCase{"key foo", "s.txt:1: key: unknown key 'foo'"},
        ErrorCase{"key f13", "s.txt:1: key: unknown key 'f13'"},
        ErrorCase{"key Esc", "s.txt:1: key: unknown key 'Esc'"},
        ErrorCase{"key a b", "s.txt:1: key: extra argument 'b' (key K)"},
        ErrorCase{"wheel", "s.txt:1: wheel: missing argument (wheel up|down)"},
        ErrorCase{"wheel left", "s.txt:1: wheel: unknown direction 'left' (up or down)"},
        ErrorCase{"wheel up up", "s.txt:1: wheel: extra argument 'up' (wheel up|down)"},
        ErrorCase{"screenshot", "s.txt:1: screenshot: missing argument (screenshot FILE)"},
        ErrorCase{"screenshot a.png b.png", "s.txt:1: screenshot: extra argument 'b.png' (screenshot FILE)"},
        ErrorCase{"state", "s.txt:1: state: missing argument (state FILE)"},
        ErrorCase{"quit now", "s.txt:1: quit: extra argument 'now' (quit)"},
        ErrorCase{"settings", "s.txt:1: settings: missing argument (settings JSON)"},
        ErrorCase{"settings {}\nsettings {}", "s.txt:2: settings: given twice, first on line 1"},
        ErrorCase{"key a\nsettings {}", "s.txt:2: settings: only before the first action or wait"},
        ErrorCase{"wait 1\nsettings {}", "s.txt:2: settings: only before the first action or wait"},
        ErrorCase{"lead", "s.txt:1: lead: missing argument (lead N)"},
        ErrorCase{"lead 5", "s.txt:1: lead: N is not a seat 0 to 4: '5'"},
        ErrorCase{"lead -1", "s.txt:1: lead: N is not a seat 0 to 4: '-1'"},
        ErrorCase{"lead one", "s.txt:1: lead: N is not a seat 0 to 4: 'one'"},
        ErrorCase{"seat 2", "s.txt:1: seat: missing argument (seat P here|away|fair)"},
        ErrorCase{"seat 0 here", "s.txt:1: seat: P is not a seat 1 to 4: '0'"},
        ErrorCase{"seat 5 fair", "s.txt:1: seat: P is not a seat 1 to 4: '5'"},
        ErrorCase{"seat 2 sharp", "s.txt:1: seat: unknown player 'sharp' (here, away or fair)"},
        ErrorCase{"seat 2 fair now", "s.txt:1: seat: extra argument 'now' (seat P here|away|fair)"}));

TEST(Script, TheRoomsLinesMarkTheLeadAndChangeTheSeatsPlayers) {
    // Both kinds keep the seat number in x, and a seat line also keeps its word in text. The waits
    // put the first two actions at 40 and the last two at 42.
    const Script script = ParseScript("wait 40\nlead 0\nseat 2 away\nwait 2\nseat 2 fair\nlead 2\n", "log");
    ASSERT_EQ(script.actions.size(), 4u);
    const auto& a = script.actions;
    EXPECT_EQ(a[0].kind, Kind::Lead);
    EXPECT_EQ(a[0].x, 0);
    EXPECT_EQ(a[0].timeMs, 40);
    EXPECT_EQ(a[1].kind, Kind::Seat);
    EXPECT_EQ(a[1].x, 2);
    EXPECT_EQ(a[1].text, "away");
    EXPECT_EQ(a[2].text, "fair");
    EXPECT_EQ(a[2].timeMs, 42);
    EXPECT_EQ(a[3].kind, Kind::Lead);
    EXPECT_EQ(a[3].x, 2);
}

// A stream read line by line as it comes reads as the whole text does.
TEST(Script, ReadLineByLineTheScriptIsTheSame) {
    // The text ends in a line feed, which the loop below relies on: anything after the last one
    // would not be read.
    const std::string text = "# first\n\nmouse 1 2\nwait 5\nclick 3 4\r\nlead 1\nkey +\nwait 7\n";
    const Script whole = ParseScript(text, "s");
    ScriptReader reader("s");
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        // The piece leaves out the line feed but keeps the carriage return of the click line, so
        // ReadLine has to drop that itself.
        reader.ReadLine(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
    const Script& read = reader.Read();
    EXPECT_EQ(read.firstLine, whole.firstLine);
    // 5 for the first wait, 60 for the click and 7 for the last wait: 72 ms.
    EXPECT_EQ(read.endMs, whole.endMs);
    ASSERT_EQ(read.actions.size(), whole.actions.size());
    for (std::size_t i = 0; i < read.actions.size(); ++i) {
        EXPECT_EQ(read.actions[i].kind, whole.actions[i].kind) << i;
        EXPECT_EQ(read.actions[i].timeMs, whole.actions[i].timeMs) << i;
        EXPECT_EQ(read.actions[i].line, whole.actions[i].line) << i;
    }
    try {
        reader.ReadLine("seat 9 here");
        ADD_FAILURE() << "a seat that is none was read";
    } catch (const ScriptError& error) {
        EXPECT_STREQ(error.what(), "s:9: seat: P is not a seat 1 to 4: '9'");
    }
}

TEST(ScriptRobustness, CarriageReturnOnlyBeforeTheLineFeedEndsALine) {
    // A carriage return inside a line is neither a line end nor a blank: b, the return and the
    // second key form one word, which leaves c as the extra argument.
    EXPECT_EQ(Error("key a\r\nkey b\rkey c\n"), "s.txt:2: key: extra argument 'c' (key K)");
    // Just one carriage return is taken off before the line feed; the other stays in the word and
    // makes it unknown.
    EXPECT_EQ(Error("quit\r\r\n"), "s.txt:1: unknown action 'quit\\x0D'");
}

TEST(ScriptRobustness, UnprintableBytesAreShownEscaped) {
    // The length 14 is passed because the literal holds a zero byte, at which the string would
    // otherwise stop.
    EXPECT_EQ(Error(std::string("key a\nju\0mp 1\n", 14)), "s.txt:2: unknown action 'ju\\x00mp'");
    EXPECT_EQ(Error("key \x01"), "s.txt:1: key: unknown key '\\x01'");
    // The escape works byte by byte, so one letter of two UTF-8 bytes shows as two escapes.
    EXPECT_EQ(Error("key \xC3\xA9"), "s.txt:1: key: unknown key '\\xC3\\xA9'");
}

TEST(ScriptRobustness, AVeryLongWordIsCutShortInTheMessage) {
    const std::string word(1 << 20, 'x');
    const std::string message = Error("wait 1\n" + word + " 1 2\n");
    // The message shows the first 40 characters of the mebibyte, then three dots.
    EXPECT_EQ(message, "s.txt:2: unknown action '" + std::string(40, 'x') + "...'");
    const std::string longFile = "screenshot " + std::string(100000, 'f') + ".png";
    // The cut is for messages only: a file name is kept whole, here 100000 letters and the 4 of
    // .png.
    EXPECT_EQ(ParseScript(longFile, "l").actions.at(0).text.size(), 100004u);
}

TEST(ScriptRobustness, RandomBytesAreRejectedOrParsedNeverMore) {
    // The fixed seed repeats the same texts from run to run of one build, so a failure can be seen
    // again.
    std::mt19937 generator(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string words[] = {"mouse ", "key ", "wait ", "press ", "1",   " ",
                                 "\n",     "\r\n", "#",     "\t",     "quit"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(words) - 1);
    for (int run = 0; run < 2000; ++run) {
        std::string text;
        for (int i = 0; i < 60; ++i) {
            // Every third piece is one random byte, the other two are drawn from the words above.
            // Pure noise would seldom get past the first word of a line; the real words lead into
            // the arguments as well.
            text += i % 3 == 0 ? std::string(1, static_cast<char>(byte(generator))) : words[pick(generator)];
        }
        try {
            // The result is not looked at: returning is as good as a ScriptError, while an
            // exception of another type fails the test.
            ParseScript(text, "r");
        } catch (const ScriptError& error) {
            const std::string message = error.what();
            ASSERT_EQ(message.rfind("r:", 0), 0u) << message;
            ASSERT_EQ(message.find('\n'), std::string::npos) << message;
            // Only the bytes 32 to 126 pass. Where char is signed, bytes from 128 up are negative
            // and fail the first comparison.
            for (char c : message) ASSERT_TRUE(c >= 32 && c < 127) << message;
        }
    }
}

TEST(LoadScript, ReadsTheFile) {
    const std::string path = ::testing::TempDir() + "script_test_load.txt";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadScript opens the file.
    std::ofstream(path, std::ios::binary) << "wait 4\r\nkey esc\r\n";
    const Script script = LoadScript(path);
    EXPECT_EQ(script.fileName, path);
    ASSERT_EQ(script.actions.size(), 1u);
    EXPECT_EQ(script.actions[0].timeMs, 4);
    EXPECT_EQ(script.actions[0].text, "\x1b");
}

TEST(LoadScript, ErrorsNameTheFile) {
    const std::string path = ::testing::TempDir() + "script_test_bad.txt";
    std::ofstream(path, std::ios::binary) << "key a\nwait soon\n";
    try {
        LoadScript(path);
        FAIL() << "loaded";
    } catch (const ScriptError& error) {
        EXPECT_EQ(std::string(error.what()), path + ":2: wait: MS is not a whole number 0 or more: 'soon'");
    }
}

TEST(LoadScript, AnUnreadableFileHasNoLineNumber) {
    const std::string missing = ::testing::TempDir() + "script_test_no_such_file.txt";
    const std::string directory = ::testing::TempDir();
    // No line has been read in either case, so the message is the path and the system's reason
    // alone.
    const std::pair<std::string, std::string> cases[] = {
        {missing, missing + ": No such file or directory"},
        {directory, directory + ": Is a directory"},
    };
    for (const auto& [path, message] : cases) {
        try {
            LoadScript(path);
            // A case that wrongly loads is recorded without leaving the test, so the other one
            // still runs.
            ADD_FAILURE() << path << " loaded";
        } catch (const ScriptError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

}  // namespace
}  // namespace quadrake
