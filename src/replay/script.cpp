/*
 * Turns script text into a list of actions stamped with their times. ParseScript cuts the text
 * into lines for a ScriptReader, which keeps the running time and the line number between them.
 * For a line with words it makes a LineReader, which checks the words and appends to the shared
 * Script. A wait adds no action: it only moves the running time that later actions get, so lines
 * must be read in order. An error in a line leaves as a ScriptError naming file and line.
 */
#include "replay/script.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "files/file_read.h"
#include "files/shown_text.h"
#include "machine/key_names.h"

namespace quadrake {

namespace {

// "click" holds the button this long, then waits as long again.
constexpr double kClickHoldMs = 30;
// The virtual clock counts in doubles, which hold every whole millisecond up to 2^53.
constexpr double kLongestScriptMs = 9007199254740992.0;
// The seats of a network room.
constexpr int kRoomSeats = 4;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words of a line up to its comment.
std::vector<std::string_view> SplitWords(std::string_view line) {
    // The words are views into the line, so its text must outlive them. A # ends the line even
    // inside a word: "key a#b" gives "key" and "a".
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size() && line[i] != '#') {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]) && line[i] != '#') ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <typename Number>
std::optional<Number> ParseWhole(std::string_view word, std::errc& error) {
    // The number must fill the word. "12a" stops at the a and gives nothing, but leaves error
    // clear, so a caller can tell it from a number that is out of range.
    Number value{};
    const auto [end, result] = std::from_chars(word.data(), word.data() + word.size(), value);
    error = result;
    if (result != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// Reads one line into actions at the running time.
class LineReader {
public:
    LineReader(const std::string& fileName, std::int64_t line, std::vector<std::string_view> words,
               double& timeMs, Script& script)
        : fileName_(fileName), line_(line), words_(std::move(words)), timeMs_(timeMs), script_(script) {}

    void Read() {
        // There is at least one word here, since ReadLine makes no LineReader for a line without
        // any.
        const std::string_view action = words_[0];
        if (action == "mouse") {
            Arguments(2, 2, "mouse X Y");
            AddMouse(Coordinate(words_[1], "X"), Coordinate(words_[2], "Y"));
        } else if (action == "press" || action == "release") {
            const bool press = action == "press";
            Arguments(0, 1, press ? "press [left|right|middle]" : "release [left|right|middle]");
            AddButton(press ? ScriptAction::Kind::Press : ScriptAction::Kind::Release,
                      words_.size() > 1 ? Button(words_[1]) : 1);
        } else if (action == "click") {
            Arguments(2, 2, "click X Y");
            // Its own waits count towards the longest script, as a wait does.
            if (2 * kClickHoldMs > kLongestScriptMs - timeMs_) {
                Fail("click: its waits make the script too long");
            }
            // With the clock at 100, "click 5 6" adds the move and the press at 100 and the
            // release at 130, and the next line starts at 160.
            AddMouse(Coordinate(words_[1], "X"), Coordinate(words_[2], "Y"));
            AddButton(ScriptAction::Kind::Press, 1);
            timeMs_ += kClickHoldMs;
            AddButton(ScriptAction::Kind::Release, 1);
            timeMs_ += kClickHoldMs;
        } else if (action == "key") {
            Arguments(1, 1, "key K");
            // The right side of the assignment is evaluated first, so an unknown key throws before
            // an action is added.
            Add(ScriptAction::Kind::Key).text = KeyText(words_[1]);
        } else if (action == "wheel") {
            Arguments(1, 1, "wheel up|down");
            Add(ScriptAction::Kind::Wheel).x = WheelNotch(words_[1]);
        } else if (action == "wait") {
            Arguments(1, 1, "wait MS");
            timeMs_ += Milliseconds(words_[1]);
        } else if (action == "screenshot") {
            Arguments(1, 1, "screenshot FILE");
            Add(ScriptAction::Kind::Screenshot).text = FileName(words_[1]);
        } else if (action == "state") {
            Arguments(1, 1, "state FILE");
            Add(ScriptAction::Kind::State).text = FileName(words_[1]);
        } else if (action == "settings") {
            // The number of words is one more than the number of arguments, so as the upper bound
            // it lets any number of them pass.
            Arguments(1, words_.size(), "settings JSON");
            Settings();
        } else if (action == "lead") {
            Arguments(1, 1, "lead N");
            Add(ScriptAction::Kind::Lead).x = Seat(words_[1], 0, "N");
        } else if (action == "seat") {
            Arguments(2, 2, "seat P here|away|fair");
            ScriptAction& seat = Add(ScriptAction::Kind::Seat);
            seat.x = Seat(words_[1], 1, "P");
            seat.text = SeatKind(words_[2]);
        } else if (action == "quit") {
            Arguments(0, 0, "quit");
            Add(ScriptAction::Kind::Quit);
        } else {
            Fail("unknown action " + ShownWord(action));
        }
    }

private:
    // Does not return, which is why the functions below may end in a call to it without a value.
    [[noreturn]] void Fail(const std::string& what) const {
        throw ScriptError(ShownName(fileName_) + ":" + std::to_string(line_) + ": " + what);
    }

    // The action itself is words_[0] and does not count. With too many arguments, words_[most + 1]
    // is the first one over: for "mouse 1 2 3", most is 2 and words_[3] is the "3" shown.
    void Arguments(std::size_t least, std::size_t most, std::string_view form) const {
        const std::size_t count = words_.size() - 1;
        const std::string action(words_[0]);
        if (count < least) Fail(action + ": missing argument (" + std::string(form) + ")");
        if (count > most) {
            Fail(action + ": extra argument " + ShownWord(words_[most + 1]) + " (" + std::string(form) + ")");
        }
    }

    // Any int passes, negative ones too. "99999999999" is told as out of range, "1.5" as not a
    // whole number, because the parse stops at the point without an error.
    int Coordinate(std::string_view word, std::string_view name) const {
        std::errc error{};
        const auto value = ParseWhole<int>(word, error);
        if (value) return *value;
        const std::string prefix = std::string(words_[0]) + ": " + std::string(name);
        if (error == std::errc::result_out_of_range) Fail(prefix + " is out of range: " + ShownWord(word));
        Fail(prefix + " is not a whole number: " + ShownWord(word));
    }

    int Button(std::string_view word) const {
        if (word == "left") return 1;
        if (word == "right") return 2;
        if (word == "middle") return 4;
        Fail(std::string(words_[0]) + ": unknown button " + ShownWord(word) + " (left, right or middle)");
    }

    int WheelNotch(std::string_view word) const {
        if (word == "down") return 1;
        if (word == "up") return -1;
        Fail("wheel: unknown direction " + ShownWord(word) + " (up or down)");
    }

    std::string KeyText(std::string_view word) const {
        // One printable character is that key; the blank cannot be a word, so it has a name.
        if (word.size() == 1 && word[0] > ' ' && word[0] < 127) return std::string(word);
        // Longer words, and single bytes outside the printable range, have to be names that
        // KeyTextOf knows.
        if (const auto text = KeyTextOf(word)) return std::string(*text);
        Fail("key: unknown key " + ShownWord(word));
    }

    // A seat of the room, 1 to 4, or from 0 where the server itself counts.
    int Seat(std::string_view word, int least, std::string_view name) const {
        std::errc error{};
        const auto value = ParseWhole<int>(word, error);
        if (!value || *value < least || *value > kRoomSeats) {
            Fail(std::string(words_[0]) + ": " + std::string(name) + " is not a seat " +
                 std::to_string(least) + " to " + std::to_string(kRoomSeats) + ": " + ShownWord(word));
        }
        return *value;
    }

    std::string SeatKind(std::string_view word) const {
        if (word == "here" || word == "away" || word == "fair") return std::string(word);
        Fail("seat: unknown player " + ShownWord(word) + " (here, away or fair)");
    }

    // The system ends a file name at its first byte 0: such a name would write another file.
    std::string FileName(std::string_view word) const {
        if (word.find('\0') != std::string_view::npos) {
            Fail(std::string(words_[0]) + ": FILE holds the byte 0: " + ShownWord(word));
        }
        return std::string(word);
    }

    // A number too big for 64 bits is reported like one past the longest script, so only a word
    // that is no whole number, such as "-1", gets the first message.
    double Milliseconds(std::string_view word) const {
        std::errc error{};
        const auto value = ParseWhole<std::uint64_t>(word, error);
        if (!value && error != std::errc::result_out_of_range) {
            Fail("wait: MS is not a whole number 0 or more: " + ShownWord(word));
        }
        // The limit is tested against the time left, not against a sum: past 2^53 a sum could
        // round back onto the limit, as 2^53 + 1 does in a double.
        if (!value || static_cast<double>(*value) > kLongestScriptMs - timeMs_) {
            Fail("wait: MS is too large: " + ShownWord(word));
        }
        return static_cast<double>(*value);
    }

    // The settings the game starts from: before anything happens, once. The blanks between the
    // words are the JSON's own.
    void Settings() const {
        if (!script_.settings.empty())
            Fail("settings: given twice, first on line " + std::to_string(script_.settingsLine));
        // A wait leaves no action behind, so the clock has to be tested as well. A "wait 0" before
        // the settings passes.
        if (!script_.actions.empty() || timeMs_ > 0) Fail("settings: only before the first action or wait");
        // The words were cut at blanks and are joined again with one space, so a run of blanks or
        // tabs between two of them becomes a single space.
        for (std::size_t i = 1; i < words_.size(); ++i) {
            script_.settings.append(i == 1 ? "" : " ").append(words_[i]);
        }
        script_.settingsLine = line_;
    }

    // Stamps the new action with the running time and this line. The reference points into the
    // vector, which may move when it grows, so use it only until the next Add.
    ScriptAction& Add(ScriptAction::Kind kind) {
        ScriptAction& action = script_.actions.emplace_back();
        action.kind = kind;
        action.timeMs = timeMs_;
        action.line = line_;
        return action;
    }

    void AddMouse(int x, int y) {
        ScriptAction& action = Add(ScriptAction::Kind::Mouse);
        action.x = x;
        action.y = y;
    }

    void AddButton(ScriptAction::Kind kind, int button) { Add(kind).button = button; }

    // This and the two references below belong to the ScriptReader, so a LineReader must not
    // outlive the ReadLine call that makes it. Raising timeMs_ here moves the clock for the lines
    // that follow.
    const std::string& fileName_;
    std::int64_t line_;
    std::vector<std::string_view> words_;
    double& timeMs_;
    Script& script_;
};

}  // namespace

ScriptReader::ScriptReader(const std::string& fileName) { script_.fileName = fileName; }

void ScriptReader::PassEmptyLines(std::size_t count) { lineNumber_ += static_cast<std::int64_t>(count); }

void ScriptReader::ReadLine(std::string_view line) {
    // Counting before the line is read makes the first line number 1 in errors. firstLine is
    // copied before the carriage return is cut, and stays empty when PassEmptyLines has already
    // counted the true first line.
    if (lineNumber_++ == 0) script_.firstLine = std::string(line);
    // IsBlank does not take a carriage return for a blank, so one left in place would become part
    // of the last word.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CRLF line ends
    auto words = SplitWords(line);
    if (!words.empty()) LineReader(script_.fileName, lineNumber_, std::move(words), timeMs_, script_).Read();
    // Taken after the line whether it added an action or not, so waits at the end of the script
    // count too.
    script_.endMs = timeMs_;
}

Script ParseScript(std::string_view text, const std::string& fileName) {
    ScriptReader reader(fileName);
    for (;;) {
        // Empty lines hold nothing to read: a run of them is passed over at once.
        const std::size_t empty = text.find_first_not_of('\n');
        if (empty == std::string_view::npos) break;
        reader.PassEmptyLines(empty);
        text.remove_prefix(empty);
        // The last line may have no line end: end is then npos, substr takes the rest, and the
        // text becomes empty, which ends the loop.
        const std::size_t end = text.find('\n');
        reader.ReadLine(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return reader.Take();
}

Script LoadScript(const std::string& path) {
    // A script may come from a pipe or a device too (--script <(...)), read as it comes.
    const FileRead file = ReadFile(path, kLongestScriptBytes, FileKinds::Any);
    // Only the ending signals interrupt a wait of the program's.
    if (file.interrupted) {
        throw ScriptWaitEnded("ended by a signal while waiting to read the script " + ShownName(path));
    }
    // A file over the limit carries a reason as well, so it is tested first to get the fuller
    // message.
    if (file.longer) throw ScriptError(ShownName(path) + ": " + file.reason + ", the longest script read");
    if (!file.reason.empty()) throw ScriptError(ShownName(path) + ": " + file.reason);
    return ParseScript(file.bytes, path);
}

}  // namespace quadrake
