/*
 * Checks how keyboard input becomes the game's key strings, which arrive by two routes.
 * PressedKeyText turns a physical key into a control character or a two-byte extended code, and
 * gives an empty string for keys that produce text, while TypedKeys splits such text into single
 * characters. Together the cases show that a key like plus comes from the text route alone and so
 * is not counted twice.
 */
#include "window/window_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quadrake {
namespace {

// The zero byte is built by count because a plain "\0" literal would convert to an empty string.
// Codes above 127, such as 133 for F11, may turn negative as a char but keep their byte value,
// 0x85.
std::string Extended(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

TEST(PressedKeyText, ControlAndExtendedKeys) {
    struct Case {
        SDL_Scancode code;
        bool numLock;
        // Empty when the press itself gives no key.
        std::string text;
    };
    const std::vector<Case> cases = {
        {SDL_SCANCODE_ESCAPE, false, "\x1b"},
        {SDL_SCANCODE_RETURN, false, "\r"},
        {SDL_SCANCODE_KP_ENTER, true, "\r"},
        {SDL_SCANCODE_BACKSPACE, false, "\b"},
        {SDL_SCANCODE_TAB, false, "\t"},
        {SDL_SCANCODE_UP, true, Extended(72)},
        {SDL_SCANCODE_DOWN, false, Extended(80)},
        {SDL_SCANCODE_LEFT, false, Extended(75)},
        {SDL_SCANCODE_RIGHT, false, Extended(77)},
        {SDL_SCANCODE_HOME, false, Extended(71)},
        {SDL_SCANCODE_END, false, Extended(79)},
        {SDL_SCANCODE_PAGEUP, false, Extended(73)},
        {SDL_SCANCODE_PAGEDOWN, false, Extended(81)},
        {SDL_SCANCODE_INSERT, false, Extended(82)},
        {SDL_SCANCODE_DELETE, false, Extended(83)},
        {SDL_SCANCODE_F1, false, Extended(59)},
        {SDL_SCANCODE_F10, false, Extended(68)},
        {SDL_SCANCODE_F11, false, Extended(133)},
        {SDL_SCANCODE_F12, false, Extended(134)},
        // The keypad: cursor keys with Num Lock off, digits (typed as text) with it on.
        {SDL_SCANCODE_KP_8, false, Extended(72)},
        {SDL_SCANCODE_KP_1, false, Extended(79)},
        {SDL_SCANCODE_KP_3, false, Extended(81)},
        {SDL_SCANCODE_KP_0, false, Extended(82)},
        {SDL_SCANCODE_KP_PERIOD, false, Extended(83)},
        {SDL_SCANCODE_KP_8, true, ""},
        {SDL_SCANCODE_KP_PERIOD, true, ""},
        // Keys that type text come as text, whatever the Num Lock.
        {SDL_SCANCODE_KP_PLUS, false, ""},
        {SDL_SCANCODE_KP_MINUS, true, ""},
        {SDL_SCANCODE_EQUALS, false, ""},
        {SDL_SCANCODE_T, false, ""},
        {SDL_SCANCODE_SPACE, false, ""},
        {SDL_SCANCODE_LSHIFT, false, ""},
    };
    // Shift is up in every row. The scan code is printed because rows can share a text: Up and
    // keypad 8 both expect 0, 72.
    for (const Case& c : cases) {
        EXPECT_EQ(PressedKeyText(c.code, c.numLock, false), c.text)
            << "scancode " << static_cast<int>(c.code) << (c.numLock ? " with Num Lock" : "");
    }
}

TEST(PressedKeyText, ShiftMarksTheArrowsOnly) {
    // The flag follows the extended code, so Up with Shift is the three bytes 00 48 01. The
    // hexadecimal codes are those of the table above: 0x48 is 72.
    const std::string shiftFlag = "\x01";
    EXPECT_EQ(PressedKeyText(SDL_SCANCODE_UP, false, true), Extended(0x48) + shiftFlag);
    EXPECT_EQ(PressedKeyText(SDL_SCANCODE_DOWN, false, true), Extended(0x50) + shiftFlag);
    EXPECT_EQ(PressedKeyText(SDL_SCANCODE_LEFT, false, true), Extended(0x4b) + shiftFlag);
    // Num Lock is on here to show that it does not affect the separate arrow keys.
    EXPECT_EQ(PressedKeyText(SDL_SCANCODE_RIGHT, true, true), Extended(0x4d) + shiftFlag);
    // The keypad's arrows, with Num Lock off, are arrows with Shift too.
    EXPECT_EQ(PressedKeyText(SDL_SCANCODE_KP_8, false, true), Extended(0x48) + shiftFlag);
    // Other keys read the same with Shift held.
    EXPECT_EQ(PressedKeyText(SDL_SCANCODE_PAGEUP, false, true), Extended(0x49));
    EXPECT_EQ(PressedKeyText(SDL_SCANCODE_ESCAPE, false, true), "\x1b");
    EXPECT_EQ(PressedKeyText(SDL_SCANCODE_A, false, true), "");
}

// Order and case are kept, and a space counts as a key. The literal with \x7f is split before the
// b because b is a hexadecimal digit and would be read as part of the escape.
TEST(TypedKeys, OneKeyPerPrintableAsciiCharacter) {
    EXPECT_EQ(TypedKeys("+"), (std::vector<std::string>{"+"}));
    EXPECT_EQ(TypedKeys("T -"), (std::vector<std::string>{"T", " ", "-"}));
    // "é" (two bytes) and a control character are no keys of the game.
    EXPECT_EQ(TypedKeys("a\xc3\xa9\x7f"
                        "b"),
              (std::vector<std::string>{"a", "b"}));
    // No text gives no keys, rather than one empty key.
    EXPECT_TRUE(TypedKeys("").empty());
}

}  // namespace
}  // namespace quadrake
