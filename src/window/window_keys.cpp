/*
 * Turns SDL key presses and typed text into the texts of the keyboard queue, keeping no state
 * between calls. A press goes from scan code to key name and then through KeyTextOf to its text,
 * with Shift and Num Lock steering the choice. Typed text skips the names and is filtered byte by
 * byte.
 */
#include "window/window_keys.h"

#include "machine/key_names.h"

namespace quadrake {

namespace {

// The name of a key that types no text, or "" for any other key.
std::string_view KeyNameOfScancode(SDL_Scancode code, bool numLock) {
    switch (code) {
    case SDL_SCANCODE_ESCAPE: return "esc";
    // Settled before Num Lock is looked at, so the keypad's Enter is "enter" in both states.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return "enter";
    case SDL_SCANCODE_BACKSPACE: return "backspace";
    case SDL_SCANCODE_TAB: return "tab";
    case SDL_SCANCODE_F1: return "f1";
    case SDL_SCANCODE_F2: return "f2";
    case SDL_SCANCODE_F3: return "f3";
    case SDL_SCANCODE_F4: return "f4";
    case SDL_SCANCODE_F5: return "f5";
    case SDL_SCANCODE_F6: return "f6";
    case SDL_SCANCODE_F7: return "f7";
    case SDL_SCANCODE_F8: return "f8";
    case SDL_SCANCODE_F9: return "f9";
    case SDL_SCANCODE_F10: return "f10";
    case SDL_SCANCODE_F11: return "f11";
    case SDL_SCANCODE_F12: return "f12";
    case SDL_SCANCODE_UP: return "up";
    case SDL_SCANCODE_DOWN: return "down";
    case SDL_SCANCODE_LEFT: return "left";
    case SDL_SCANCODE_RIGHT: return "right";
    case SDL_SCANCODE_HOME: return "home";
    case SDL_SCANCODE_END: return "end";
    case SDL_SCANCODE_PAGEUP: return "pgup";
    case SDL_SCANCODE_PAGEDOWN: return "pgdn";
    case SDL_SCANCODE_INSERT: return "ins";
    case SDL_SCANCODE_DELETE: return "del";
    default: break;
    }
    if (numLock) {
        return "";  // the keypad types digits and a point
    }
    // Num Lock is off here, so keypad 8 gives the same "up" as the arrow key; keypad 5 has no case
    // and gives "".
    switch (code) {
    case SDL_SCANCODE_KP_8: return "up";
    case SDL_SCANCODE_KP_2: return "down";
    case SDL_SCANCODE_KP_4: return "left";
    case SDL_SCANCODE_KP_6: return "right";
    case SDL_SCANCODE_KP_7: return "home";
    case SDL_SCANCODE_KP_1: return "end";
    case SDL_SCANCODE_KP_9: return "pgup";
    case SDL_SCANCODE_KP_3: return "pgdn";
    case SDL_SCANCODE_KP_0: return "ins";
    case SDL_SCANCODE_KP_PERIOD: return "del";
    default: return "";
    }
}

}  // namespace

std::string PressedKeyText(SDL_Scancode code, bool numLock, bool shift) {
    const std::string_view name = KeyNameOfScancode(code, numLock);
    if (shift) {
        // Shift with the up arrow tries "shift-up" first; a name without a shifted entry falls
        // through to its plain text, so Shift does not swallow the key.
        if (const auto shifted = KeyTextOf("shift-" + std::string(name))) {
            return std::string(*shifted);
        }
    }
    return std::string(KeyTextOf(name).value_or(""));
}

std::vector<std::string> TypedKeys(std::string_view utf8) {
    // Every byte of a character beyond ASCII is 128 or more.
    std::vector<std::string> keys;
    for (const char c : utf8) {
        const auto code = static_cast<unsigned char>(c);
        // "é" arrives as bytes 195 and 169, and both are dropped. Control codes and 127 are
        // dropped too, so a tab in the text adds no second key to the one from PressedKeyText.
        if (code >= 32 && code <= 126) {
            keys.emplace_back(1, c);
        }
    }
    return keys;
}

}  // namespace quadrake
