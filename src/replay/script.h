#pragma once
// The headless script language: one action a line, each at the sum of the waits before it.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quadrake {

struct ScriptAction {
    enum class Kind { Mouse, Press, Release, Key, Wheel, Screenshot, State, Quit, Lead, Seat };
    Kind kind = Kind::Mouse;
    double timeMs = 0;      // virtual time at which the action takes effect
    std::int64_t line = 0;  // line of the script it came from (a text can hold more than 2^31)
    int x = 0;              // Mouse: driver units as written (clamped when applied); Wheel: the
                            // notch, 1 down (towards the player) or -1 up; Lead, Seat: the seat
    int y = 0;
    int button = 1;    // Press / Release: 1 left, 2 right, 4 middle
    std::string text;  // Key: the key text (one character, or character 0 and a scan code);
                       // Screenshot / State: the file name; Seat: who plays it ("here", "away", "fair")
};

struct Script {
    std::string fileName;
    std::string firstLine;              // as written, which says whether it is a recording
    std::vector<ScriptAction> actions;  // in time order; "click" is already expanded
    double endMs = 0;                   // the sum of all waits, the last ones included
    // The settings the game starts from, as the JSON text of the line "settings JSON" (a recording
    // of extras mode that started from kept settings has one); empty when there is none.
    std::string settings;
    std::int64_t settingsLine = 0;
};

// "FILE:LINE: what is wrong", or "FILE: what is wrong" for an unreadable file; FILE as
// ShownName shows it.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program was ended by a signal while it waited for the script to come (a FIFO that no one
// writes to yet): no fault of the script.
class ScriptWaitEnded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The longest script file read. A script is read and checked whole before the game starts, so
// this bounds what it takes in memory, its text and its actions: about 600 MB for a file of
// nothing but clicks, about 100 MB for one of mouse moves and waits, as a recording mostly is. A
// longer file, or one without end such as /dev/zero, is refused after this many bytes.
inline constexpr std::size_t kLongestScriptBytes = 16 << 20;

// Reads a script line by line as it comes, each line by the rules of a whole script: the stream
// of a network room grows while its game plays.
class ScriptReader {
public:
    explicit ScriptReader(const std::string& fileName);
    // Reads the next line (without its line end) into the script's actions; throws ScriptError.
    void ReadLine(std::string_view line);
    // Counts empty lines without reading them, for the line numbers of the errors after them.
    void PassEmptyLines(std::size_t count);
    // The lines read so far: their actions, and the sum of their waits as endMs.
    const Script& Read() const { return script_; }
    Script Take() { return std::move(script_); }

private:
    Script script_;
    double timeMs_ = 0;
    std::int64_t lineNumber_ = 0;
};

Script ParseScript(std::string_view text, const std::string& fileName);
// Reads the script at path; throws ScriptError, or ScriptWaitEnded.
Script LoadScript(const std::string& path);

}  // namespace quadrake
