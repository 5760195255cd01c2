#pragma once
// The window's keys as the game's keyboard queue holds them: one character for an ordinary key,
// character 0 and the PC scan code for a cursor, editing or function key.

#include <SDL_scancode.h>

#include <string>
#include <string_view>
#include <vector>

namespace quadrake {

// The key text of a key press that types no text: Esc, Enter, Backspace, Tab and the extended
// keys; "" for any other key. The keypad's cursor keys are extended keys only with Num Lock off.
// An arrow held with Shift carries the shift flag; Shift changes no other key's text. Keys that
// type text (the keypad's "+" and "-" among them) come as text instead, so that each key is
// queued once.
std::string PressedKeyText(SDL_Scancode code, bool numLock, bool shift);

// The keys of typed text, one for each printable ASCII character; other characters are left out.
std::vector<std::string> TypedKeys(std::string_view utf8);

}  // namespace quadrake
