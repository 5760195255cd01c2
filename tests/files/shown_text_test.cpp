// Text from outside in messages: one printable line whatever it holds, ordinary file names as
// they are.

#include "files/shown_text.h"

#include <string>

#include <gtest/gtest.h>

namespace quadrake {
namespace {

// Checks the two guarantees of text shown from outside: bytes outside printable ASCII become \xNN
// codes, and words or file names come out quoted where needed. ShownWord quotes everything and
// shortens long text, while ShownName keeps the full length and quotes only names that are not
// plain.
TEST(ShownText, EveryByteOutsidePrintableAsciiIsWrittenAsItsCode) {
    EXPECT_EQ(Printable("plain text, 100%!"), "plain text, 100%!");
    // The explicit length of 14 keeps the final zero byte in the string; without it the text would
    // end after \xbc.
    EXPECT_EQ(Printable(std::string("a\nb\rc\x1b[31m\x7f\xc3\xbc\0", 14)),
              "a\\x0Ab\\x0Dc\\x1B[31m\\x7F\\xC3\\xBC\\x00");
}

TEST(ShownText, AWordIsQuotedAndCutShort) {
    EXPECT_EQ(ShownWord("jump"), "'jump'");
    EXPECT_EQ(ShownWord("\t"), "'\\x09'");
    EXPECT_EQ(ShownWord(std::string(40, 'w')), "'" + std::string(40, 'w') + "'");
    // The limit counts the word alone: 41 letters give 40 and three dots, inside the quotes.
    EXPECT_EQ(ShownWord(std::string(41, 'w')), "'" + std::string(40, 'w') + "...'");
}

TEST(ShownText, AFileNameIsWholeAndQuotedOnlyWhenItIsNotPlain) {
    struct Case {
        std::string name;
        const char* shown;
    };
    const Case cases[] = {
        {"game.txt", "game.txt"},
        {"/tmp/run-2/shot_01.png", "/tmp/run-2/shot_01.png"},
        {"my game.txt", "'my game.txt'"},
        {"a\nscreenshot b.png", "'a\\x0Ascreenshot b.png'"},
        {"\x1b]0;title\x07", "'\\x1B]0;title\\x07'"},
        {"", "''"},
        {std::string(300, 'n'), nullptr},
    };
    for (const Case& c : cases) {
        const std::string shown = ShownName(c.name);
        EXPECT_EQ(shown, c.shown ? c.shown : c.name);
        EXPECT_EQ(shown.find_first_not_of(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace quadrake
