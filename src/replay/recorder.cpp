#include "replay/recorder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "files/shown_text.h"
#include "machine/key_names.h"
#include "machine/services.h"

namespace quadrake {

namespace {

constexpr const char* kButtonNames[] = {"left", "right", "middle"};
constexpr int kButtonBits[] = {kLeftButton, kRightButton, kMiddleButton};

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127;
}

// A word the shell takes as it is, or the word in single quotes; a word with a control character
// (a newline would end the comment it stands in) in the shell's $'...' quotes, each control
// character written as \xNN.
std::string ShellWord(std::string_view word) {
    if (IsPlainName(word)) return std::string(word);
    const bool control = std::any_of(word.begin(), word.end(), IsControl);
    std::string quoted = control ? "$'" : "'";
    for (const char c : word) {
        if (IsControl(c)) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            quoted += escaped;
        } else if (c == '\'') {
            quoted += control ? "\\'" : "'\\''";
        } else if (c == '\\' && control) {
            quoted += "\\\\";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// The shortest text that reads back as the same double, written plain or with an exponent,
// whichever is shorter (plain when both are as long), as std::to_chars writes it. Made with
// printf so that it builds with C++ libraries that have no to_chars for reals.
std::string Real(double value) {
    constexpr int kMostDigits = 17;  // enough for every double to read back
    char text[48];
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
        if (digits == kMostDigits || std::strtod(text, nullptr) == value) break;
    }
    std::string exponentForm = text;
    // "-d.ddde+XX": the sign, the significant digits and the power of ten.
    const std::string sign = value < 0 || std::signbit(value) ? "-" : "";
    const std::size_t e = exponentForm.find('e');
    std::string significant = exponentForm.substr(sign.size(), e - sign.size());
    significant.erase(std::remove(significant.begin(), significant.end(), '.'), significant.end());
    const int power = std::atoi(exponentForm.c_str() + e + 1);
    const auto count = static_cast<int>(significant.size());
    // The plain form's length: "0.000ddd", "ddd000" or "dd.d", after the sign.
    const int plainLength = power < 0 ? count + 1 - power : std::max(count + (power + 1 < count), power + 1);
    if (static_cast<std::size_t>(plainLength) + sign.size() > exponentForm.size()) return exponentForm;
    if (power < 0) return sign + "0." + std::string(static_cast<std::size_t>(-power - 1), '0') + significant;
    if (power + 1 >= count) {
        // A whole number: its exact digits, as many as the significant ones with zeros after.
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    const auto point = static_cast<std::size_t>(power + 1);
    return sign + significant.substr(0, point) + "." + significant.substr(point);
}

// How the first line of a recording made in extras mode goes on after the version.
constexpr std::string_view kClassicRecording = " recording, seed ";
constexpr std::string_view kExtrasRecording = " recording in extras mode, seed ";

std::string Whole(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

}  // namespace

std::string RecordingHeader(std::string_view version, double seed, double pace, std::string_view fileName,
                            std::string_view extrasOptions) {
    std::string replay = "quadrake --headless";
    if (!extrasOptions.empty()) replay.append(" ").append(extrasOptions);
    replay += " --seed " + Real(seed);
    if (pace != 1) replay += " --pace " + Real(pace);
    replay += " --script " + ShellWord(fileName);
    std::string header = "# quadrake ";
    header.append(version).append(extrasOptions.empty() ? kClassicRecording : kExtrasRecording);
    return header + Real(seed) + ": replay with " + replay;
}

RecordedIn RecordedGame(const Script& script) {
    const std::string& first = script.firstLine;
    if (first.rfind("# quadrake ", 0) != 0) return RecordedIn::NoRecording;
    if (first.find(kExtrasRecording) != std::string::npos) return RecordedIn::ExtrasMode;
    if (first.find(kClassicRecording) != std::string::npos) return RecordedIn::ClassicGame;
    return RecordedIn::NoRecording;
}

std::optional<double> RecordedSeed(std::string_view firstLine) {
    if (firstLine.rfind("# quadrake ", 0) != 0) return std::nullopt;
    for (const std::string_view kind : {kExtrasRecording, kClassicRecording}) {
        const std::size_t at = firstLine.find(kind);
        if (at == std::string_view::npos) continue;
        const std::string rest(firstLine.substr(at + kind.size()));
        char* end = nullptr;
        const double seed = std::strtod(rest.c_str(), &end);
        if (end == rest.c_str() || *end != ':' || !std::isfinite(seed)) return std::nullopt;
        return seed;
    }
    return std::nullopt;
}

std::string SettingsLine(std::string_view settingsJson) { return "settings " + std::string(settingsJson); }

std::string ScriptKeyName(std::string_view keyText) {
    if (const auto name = KeyNameOf(keyText)) return std::string(*name);
    if (keyText == "#") return "~";
    return std::string(keyText);
}

RecordingHost::RecordingHost(std::unique_ptr<Host> inner, InputState& input, const Screen& screen,
                             RecordingOutput& script)
    : inner_(std::move(inner)), input_(input), screen_(screen), script_(script), known_(input.mouse) {}

void RecordingHost::Begin(const std::string& header) { Emit(header + "\n"); }

void RecordingHost::SetStatus(const std::string& status) {
    status_ = status;
    if (!stop_) {
        inner_->SetStatus(status_);
        return;
    }
    const std::string stopped = "recording stopped: " + stop_->reason;
    inner_->SetStatus(status_.empty() ? stopped : status_ + " - " + stopped);
}

// The game takes keys from the queue and clears the latched presses right after a poll, before it
// calls on the host again: what is new at the next poll came in since the first call after this
// one.
void RecordingHost::Note() {
    const Before now{input_.keys.size(), input_.buttonsDown, input_.buttonsLatched, input_.wheel};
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

std::vector<std::string> ButtonLines(ButtonBits from, ButtonBits to) {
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

std::string KeyLine(const std::string& keyText) {
    std::string line = "key " + ScriptKeyName(keyText);
    if (keyText == "#") line += "    # typed: the hash key";
    return line;
}

std::vector<std::string> RecordingHost::ButtonLines(const Before& from, const Before& to) {
    return quadrake::ButtonLines(ButtonBits{from.down, from.latched}, ButtonBits{to.down, to.latched});
}

std::vector<std::string> RecordingHost::KeyLines(std::size_t from) const {
    std::vector<std::string> lines;
    for (std::size_t i = from; i < input_.keys.size(); ++i) lines.push_back(KeyLine(input_.keys[i]));
    return lines;
}

std::vector<std::string> WheelLines(int notches) {
    return std::vector<std::string>(static_cast<std::size_t>(notches < 0 ? -notches : notches),
                                    notches < 0 ? "wheel up" : "wheel down");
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
    // The mouse as the game reads it: a mode switch since the hand moved it may have left it
    // outside the new mode's range, where the replay's mouse, brought in then, never is.
    const int mode = screen_.Mode();
    const MousePosition seen{std::clamp(input_.mouse.x, 0, MouseRangeX(mode)),
                             std::clamp(input_.mouse.y, 0, MouseRangeY(mode))};
    std::vector<std::string> lines;
    if (seen.x != known_.x || seen.y != known_.y) {
        if (gameMovedMouse_ && pauseEndBeforeMoveMs_ > timeMs) {
            heldMouse_ = input_.mouse;
            input_.mouse = known_;
        } else {
            known_ = seen;
            lines.push_back("mouse " + std::to_string(known_.x) + " " + std::to_string(known_.y));
        }
    }
    if (lastPauseEndMs_ > timeMs) {
        heldButtons_ = Before{0, input_.buttonsDown, input_.buttonsLatched & ~since.latched, 0};
        input_.buttonsDown = since.down;
        input_.buttonsLatched = since.latched;
    }
    const std::vector<std::string> buttons =
        ButtonLines(since, Before{0, input_.buttonsDown, input_.buttonsLatched, 0});
    const std::vector<std::string> keys = KeyLines(since.keys);
    const std::vector<std::string> wheel = WheelLines(input_.wheel - since.wheel);
    lines.insert(lines.end(), buttons.begin(), buttons.end());
    lines.insert(lines.end(), keys.begin(), keys.end());
    lines.insert(lines.end(), wheel.begin(), wheel.end());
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
    std::string text = WaitUntil(timeMs);
    for (const std::string& line : lines) text += line + "\n";
    Emit(text);
}

std::string RecordingHost::WaitUntil(double timeMs) {
    const double fromMs = writtenMs_;
    writtenMs_ = std::max(writtenMs_, timeMs);
    return timeMs > fromMs ? "wait " + Whole(timeMs - fromMs) + "\n" : "";
}

// A recording with a gap would not replay: after the first batch that cannot be written, no
// more is written.
void RecordingHost::Emit(const std::string& text) {
    if (stop_ || text.empty()) return;
    FileWrite written = script_.Append(text);
    if (!written.Failed()) return;
    Report(written);
    stop_ = std::move(written);
    SetStatus(status_);
}

int RecordingHost::Finish() {
    // What the hand brought in after the game's last look at the input, the game never saw and
    // the recording does not hold: the final state is the one the replay ends in.
    input_.mouse = known_;
    if (before_) {
        input_.keys.resize(std::min(input_.keys.size(), before_->keys));
        input_.buttonsDown = before_->down;
        input_.buttonsLatched = before_->latched;
    }
    switch (end_) {
    case End::AtAPoll: {
        // The replay ends at the first poll after its last wait: this one, not the one before.
        // The very first poll, at 0, comes before any end of a script: "quit" ends it there.
        const double endMs = std::ceil(endAtMs_) - 1;
        if (endMs < 0) {
            Write(0, {"quit"});
        } else {
            Emit(WaitUntil(endMs));
        }
        break;
    }
    case End::InAPause: Write(std::ceil(endPauseMs_), {"quit"}); break;
    case End::ByTheGame:
        // The game ended the program after its last poll; the replay's game does the same, as
        // long as the script lasts that long.
        Emit(WaitUntil(std::floor(clockMs_)));
        break;
    }
    return stop_ ? 1 : 0;
}

}  // namespace quadrake
