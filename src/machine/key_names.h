#pragma once
// The keys that type no printable character, by the names scripts give them, with the text the
// keyboard queue holds for each: a control character, or character 0 and the PC scan code of a
// cursor, editing or function key. A cursor key held with Shift is character 0, the scan code and
// the keyboard's shift flag (character 1), as the game reads the shift state with the key. Scripts,
// recordings and the window all name keys from here.

#include <optional>
#include <string_view>

namespace quadrake {

struct KeyName {
    std::string_view name;
    std::string_view text;
};

inline constexpr KeyName kKeyNames[] = {
    {"esc", "\x1b"},
    {"enter", "\r"},
    {"tab", "\t"},
    {"backspace", "\b"},
    {"space", " "},
    {"up", {"\0\x48", 2}},
    {"down", {"\0\x50", 2}},
    {"left", {"\0\x4b", 2}},
    {"right", {"\0\x4d", 2}},
    {"home", {"\0\x47", 2}},
    {"end", {"\0\x4f", 2}},
    {"pgup", {"\0\x49", 2}},
    {"pgdn", {"\0\x51", 2}},
    {"shift-up", {"\0\x48\x01", 3}},
    {"shift-down", {"\0\x50\x01", 3}},
    {"shift-left", {"\0\x4b\x01", 3}},
    {"shift-right", {"\0\x4d\x01", 3}},
    {"shift-tab", {"\0\x0f", 2}},
    {"ins", {"\0\x52", 2}},
    {"del", {"\0\x53", 2}},
    {"f1", {"\0\x3b", 2}},
    {"f2", {"\0\x3c", 2}},
    {"f3", {"\0\x3d", 2}},
    {"f4", {"\0\x3e", 2}},
    {"f5", {"\0\x3f", 2}},
    {"f6", {"\0\x40", 2}},
    {"f7", {"\0\x41", 2}},
    {"f8", {"\0\x42", 2}},
    {"f9", {"\0\x43", 2}},
    {"f10", {"\0\x44", 2}},
    {"f11", {"\0\x85", 2}},
    {"f12", {"\0\x86", 2}},
};

// The queue's text of a named key; none for a name not in the table.
constexpr std::optional<std::string_view> KeyTextOf(std::string_view name) {
    for (const KeyName& key : kKeyNames) {
        if (key.name == name) return key.text;
    }
    return std::nullopt;
}

// The name of a key by its queue text; none for a key that has no name.
constexpr std::optional<std::string_view> KeyNameOf(std::string_view text) {
    for (const KeyName& key : kKeyNames) {
        if (key.text == text) return key.name;
    }
    return std::nullopt;
}

}  // namespace quadrake
