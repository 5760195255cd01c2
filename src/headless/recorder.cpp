#include "headless/recorder.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "machine/services.h"

namespace quadrake {

namespace {

struct KeyName {
    std::string_view text;
    std::string_view name;
};

using namespace std::string_view_literals;

// The keys a script names, by the text the keyboard queue holds for them.
constexpr std::array kKeyNames{
    KeyName{"\x1b"sv, "esc"},     KeyName{"\r"sv, "enter"},    KeyName{"\t"sv, "tab"},
    KeyName{"\b"sv, "backspace"}, KeyName{" "sv, "space"},     KeyName{"\0\x48"sv, "up"},
    KeyName{"\0\x50"sv, "down"},  KeyName{"\0\x4b"sv, "left"}, KeyName{"\0\x4d"sv, "right"},
    KeyName{"\0\x47"sv, "home"},  KeyName{"\0\x4f"sv, "end"},  KeyName{"\0\x49"sv, "pgup"},
    KeyName{"\0\x51"sv, "pgdn"},  KeyName{"\0\x52"sv, "ins"},  KeyName{"\0\x53"sv, "del"},
    KeyName{"\0\x3b"sv, "f1"},    KeyName{"\0\x3c"sv, "f2"},   KeyName{"\0\x3d"sv, "f3"},
    KeyName{"\0\x3e"sv, "f4"},    KeyName{"\0\x3f"sv, "f5"},   KeyName{"\0\x40"sv, "f6"},
    KeyName{"\0\x41"sv, "f7"},    KeyName{"\0\x42"sv, "f8"},   KeyName{"\0\x43"sv, "f9"},
    KeyName{"\0\x44"sv, "f10"},   KeyName{"\0\x85"sv, "f11"},  KeyName{"\0\x86"sv, "f12"},
};

constexpr const char* kButtonNames[] = {"left", "right", "middle"};
constexpr int kButtonBits[] = {kLeftButton, kRightButton, kMiddleButton};

// A word the shell takes as it is, or the word in single quotes.
std::string ShellWord(std::string_view word) {
    bool plain = !word.empty();
    for (const char c : word) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          std::string_view("_.-/+=,:@%").find(c) != std::string_view::npos;
        plain = plain && safe;
    }
    if (plain) return std::string(word);
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// The shortest text that reads back as the same double.
std::string Real(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string Whole(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

}  // namespace

std::string RecordingHeader(std::string_view version, double seed, double pace, std::string_view fileName) {
    std::string replay = "quadrake --headless --seed " + Real(seed);
    if (pace != 1) replay += " --pace " + Real(pace);
    replay += " --script " + ShellWord(fileName);
    return "# quadrake " + std::string(version) + " recording, seed " + Real(seed) + ": replay with " +
           replay;
}

std::string ScriptKeyName(std::string_view keyText) {
    for (const KeyName& key : kKeyNames) {
        if (key.text == keyText) return std::string(key.name);
    }
    if (keyText == "#") return "~";
    return std::string(keyText);
}

RecordingHost::RecordingHost(std::unique_ptr<Host> inner, InputState& input, std::ostream& script)
    : inner_(std::move(inner)), input_(input), script_(script), known_(input.mouse) {}

// The game takes keys from the queue and clears the latched presses right after a poll, before it
// calls on the host again: what is new at the next poll came in since the first call after this
// one.
void RecordingHost::Note() {
    const Before now{input_.keys.size(), input_.buttonsDown, input_.buttonsLatched};
    if (!before_) before_ = now;
    if (pauseEnded_) {
        afterPause_ = now;
        pauseEnded_ = false;
    }
    if (heldButtons_) {
        input_.buttonsDown = heldButtons_->down;
        input_.buttonsLatched |= heldButtons_->latched;
        heldButtons_.reset();
    }
}

std::vector<std::string> RecordingHost::ButtonLines(const Before& from, const Before& to) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < std::size(kButtonBits); ++i) {
        const int bit = kButtonBits[i];
        const bool wasDown = (from.down & bit) != 0;
        const bool isDown = (to.down & bit) != 0;
        const bool newPress = (from.latched & bit) == 0 && (to.latched & bit) != 0;
        const std::string press = std::string("press ") + kButtonNames[i];
        const std::string release = std::string("release ") + kButtonNames[i];
        if (!wasDown && isDown) {
            lines.push_back(press);
        } else if (wasDown && !isDown) {
            lines.push_back(release);
            if (newPress) {
                lines.push_back(press);
                lines.push_back(release);
            }
        } else if (newPress) {
            if (wasDown) lines.push_back(release);
            lines.push_back(press);
            if (!wasDown) lines.push_back(release);
        }
    }
    return lines;
}

std::vector<std::string> RecordingHost::KeyLines(std::size_t from) const {
    std::vector<std::string> lines;
    for (std::size_t i = from; i < input_.keys.size(); ++i) {
        const std::string& key = input_.keys[i];
        std::string line = "key " + ScriptKeyName(key);
        if (key == "#") line += "    # typed: the hash key";
        lines.push_back(std::move(line));
    }
    return lines;
}

void RecordingHost::Poll() {
    const double nowMs = clockMs_;
    // The player's mouse held back at the last poll comes in now, unless it has moved on since.
    if (heldMouse_) {
        if (input_.mouse.x == known_.x && input_.mouse.y == known_.y) input_.mouse = *heldMouse_;
        heldMouse_.reset();
    }
    Note();
    try {
        inner_->Poll();
    } catch (const ProgramEnd&) {
        end_ = End::AtAPoll;
        endAtMs_ = nowMs;
        throw;
    }

    // What the buttons did up to the end of the last pause is written at the start of the first
    // pause since the last poll, which takes it in in the replay: there, as here, it comes after
    // the last poll and before a pause's end, and a pause's end forgets the same presses wherever
    // they fall among the pauses in between.
    Before since = *before_;
    if (afterPause_) {
        Write(*firstPauseStartMs_, ButtonLines(since, *afterPause_));
        since.down = afterPause_->down;
        since.latched = afterPause_->latched;
    }
    // The rest is written at the last whole millisecond of the poll: after the previous poll, so
    // that the replay brings it in no earlier than the game saw it. A pause in between that ends
    // within that millisecond would take it in first: before the game moved the mouse itself
    // there, so the player's mouse waits for the next poll; and before the pause's end, which
    // would forget a press let go after it, so the buttons wait for the next call.
    const double timeMs = std::floor(nowMs);
    std::vector<std::string> lines;
    if (input_.mouse.x != known_.x || input_.mouse.y != known_.y) {
        if (gameMovedMouse_ && pauseEndBeforeMoveMs_ > timeMs) {
            heldMouse_ = input_.mouse;
            input_.mouse = known_;
        } else {
            known_ = input_.mouse;
            lines.push_back("mouse " + std::to_string(known_.x) + " " + std::to_string(known_.y));
        }
    }
    if (lastPauseEndMs_ > timeMs) {
        heldButtons_ = Before{0, input_.buttonsDown, input_.buttonsLatched & ~since.latched};
        input_.buttonsDown = since.down;
        input_.buttonsLatched = since.latched;
    }
    const std::vector<std::string> buttons =
        ButtonLines(since, Before{0, input_.buttonsDown, input_.buttonsLatched});
    const std::vector<std::string> keys = KeyLines(since.keys);
    lines.insert(lines.end(), buttons.begin(), buttons.end());
    lines.insert(lines.end(), keys.begin(), keys.end());
    Write(timeMs, lines);

    before_.reset();
    afterPause_.reset();
    firstPauseStartMs_.reset();
    gameMovedMouse_ = false;
    lastPauseEndMs_ = -std::numeric_limits<double>::infinity();
    clockMs_ = nowMs + 1;
}

void RecordingHost::Delay(double seconds) {
    Note();
    const double startMs = clockMs_;
    try {
        inner_->Delay(seconds);
    } catch (const ProgramEnd&) {
        end_ = End::InAPause;
        endPauseMs_ = clockMs_;
        throw;
    }
    // A pause of no length takes in nothing, headless, and forgets nothing.
    if (!(seconds > 0)) return;
    clockMs_ = clockMs_ + seconds * 1000;  // the headless clock's very sum
    lastPauseEndMs_ = clockMs_;
    pauseEnded_ = true;
    if (!firstPauseStartMs_) firstPauseStartMs_ = std::floor(startMs);
}

void RecordingHost::MouseMoved() {
    Note();
    inner_->MouseMoved();
    // The replay's game moves the mouse in the same way: the new position is known to it.
    known_ = input_.mouse;
    heldMouse_.reset();
    gameMovedMouse_ = true;
    pauseEndBeforeMoveMs_ = lastPauseEndMs_;
}

void RecordingHost::Write(double timeMs, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    if (timeMs > writtenMs_) script_ << "wait " << Whole(timeMs - writtenMs_) << '\n';
    writtenMs_ = timeMs;
    for (const std::string& line : lines) script_ << line << '\n';
    script_.flush();
}

void RecordingHost::Finish() {
    switch (end_) {
    case End::AtAPoll: {
        // The replay ends at the first poll after its last wait: this one, not the one before.
        // The very first poll, at 0, comes before any end of a script: "quit" ends it there.
        const double endMs = std::ceil(endAtMs_) - 1;
        if (endMs < 0) {
            Write(0, {"quit"});
        } else if (endMs > writtenMs_) {
            script_ << "wait " << Whole(endMs - writtenMs_) << '\n';
        }
        break;
    }
    case End::InAPause: Write(std::ceil(endPauseMs_), {"quit"}); break;
    case End::ByTheGame: {
        // The game ended the program after its last poll; the replay's game does the same, as
        // long as the script lasts that long.
        const double endMs = std::floor(clockMs_);
        if (endMs > writtenMs_) script_ << "wait " << Whole(endMs - writtenMs_) << '\n';
        break;
    }
    }
    script_.flush();
}

}  // namespace quadrake
