#include "window/window_keys.h"

namespace quadrake {

namespace {

// The PC scan code of a cursor, editing or function key, or 0 for any other key.
int PcScanCode(SDL_Scancode code, bool numLock) {
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) {
        return 59 + (code - SDL_SCANCODE_F1);
    }
    switch (code) {
    case SDL_SCANCODE_F11: return 133;
    case SDL_SCANCODE_F12: return 134;
    case SDL_SCANCODE_UP: return 72;
    case SDL_SCANCODE_DOWN: return 80;
    case SDL_SCANCODE_LEFT: return 75;
    case SDL_SCANCODE_RIGHT: return 77;
    case SDL_SCANCODE_HOME: return 71;
    case SDL_SCANCODE_END: return 79;
    case SDL_SCANCODE_PAGEUP: return 73;
    case SDL_SCANCODE_PAGEDOWN: return 81;
    case SDL_SCANCODE_INSERT: return 82;
    case SDL_SCANCODE_DELETE: return 83;
    default: break;
    }
    if (numLock) {
        return 0;  // the keypad types digits and a point
    }
    switch (code) {
    case SDL_SCANCODE_KP_8: return 72;
    case SDL_SCANCODE_KP_2: return 80;
    case SDL_SCANCODE_KP_4: return 75;
    case SDL_SCANCODE_KP_6: return 77;
    case SDL_SCANCODE_KP_7: return 71;
    case SDL_SCANCODE_KP_1: return 79;
    case SDL_SCANCODE_KP_9: return 73;
    case SDL_SCANCODE_KP_3: return 81;
    case SDL_SCANCODE_KP_0: return 82;
    case SDL_SCANCODE_KP_PERIOD: return 83;
    default: return 0;
    }
}

}  // namespace

std::string PressedKeyText(SDL_Scancode code, bool numLock) {
    switch (code) {
    case SDL_SCANCODE_ESCAPE: return "\x1b";
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return "\r";
    case SDL_SCANCODE_BACKSPACE: return "\b";
    case SDL_SCANCODE_TAB: return "\t";
    default: break;
    }
    const int scanCode = PcScanCode(code, numLock);
    if (scanCode == 0) {
        return "";
    }
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

std::vector<std::string> TypedKeys(std::string_view utf8) {
    // Every byte of a character beyond ASCII is 128 or more.
    std::vector<std::string> keys;
    for (const char c : utf8) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 32 && code <= 126) {
            keys.emplace_back(1, c);
        }
    }
    return keys;
}

}  // namespace quadrake
