#include "files/shown_text.h"

#include <cstdio>

namespace quadrake {

namespace {

// Words shown in error messages are cut to this many characters.
constexpr std::size_t kShownWordLength = 40;

}  // namespace

bool IsPlainName(std::string_view name) {
    bool plain = !name.empty();
    for (const char c : name) {
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          std::string_view("_.-/+=,:@%").find(c) != std::string_view::npos);
    }
    return plain;
}

std::string Printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte < 127) {
            shown += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    return shown;
}

// The quoted forms are built by appending: GCC 12 takes a literal put in front of a temporary
// string for an overlapping copy and warns (-Wrestrict) where nothing overlaps.
std::string ShownWord(std::string_view word) {
    const bool cut = word.size() > kShownWordLength;
    std::string shown = "'";
    shown.append(Printable(word.substr(0, kShownWordLength))).append(cut ? "...'" : "'");
    return shown;
}

std::string ShownName(std::string_view name) {
    if (IsPlainName(name)) return std::string(name);
    std::string shown = "'";
    shown.append(Printable(name)).append("'");
    return shown;
}

}  // namespace quadrake
