#pragma once
// The program's command line: what the player asked for, checked before anything starts.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quadrake {

// A copy of a network room's game asked for on the command line: a new room on a server, a seat
// in a room or a place among its spectators.
enum class RoomRole { Create, Join, Watch };
struct RoomOption {
    RoomRole role = RoomRole::Create;
    std::string address;  // SERVER for --create, CODE@SERVER for --join and --watch, as given
};

struct Options {
    bool help = false;
    bool headless = false;
    std::optional<std::string> script;
    std::optional<double> seed;
    double pace = 1;
    bool fullscreen = false;
    bool version = false;
    std::optional<std::string> record;  // the file the player's input is recorded into
    bool integerScale = false;
    bool squarePixels = false;
    bool extras = false;                  // extras mode: computer players and what later comes with it
    std::vector<float> playerTypes;       // --players in extras mode: each player's type, player 1 first
    bool sound = false;                   // --sound: the classic game with the sounds of extras mode
    bool mute = false;                    // --mute: extras mode without them
    double volume = 80;                   // --volume: the master volume in percent
    std::optional<std::string> soundOut;  // --sound-out: headless, the whole game's sound as a WAV file
    std::optional<RoomOption> room;       // --create, --join or --watch: the room's game, not a game here

    // Whether the game makes its sounds.
    bool SoundOn() const { return (extras || sound) && !mute; }
    // The master volume, 0 to 1.
    float MasterVolume() const { return static_cast<float>(volume / 100); }
    // The volume the host plays the game's sounds at; none when the game plays without sound.
    std::optional<float> SoundVolume() const {
        return SoundOn() ? std::optional<float>(MasterVolume()) : std::nullopt;
    }
};

// The slowest pace a recording takes. A recording counts the game's time in whole milliseconds,
// and a script holds at most 2^53 of them; at this pace a missile step lasts 10 s and a spark
// 12.5 s, so no game that anyone plays comes near that, while a pace of 10^13 would pass it
// within a hundred missile steps.
inline constexpr double kLongestRecordedPace = 1000;

// A command line that parses but makes no sense.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads argv[1..argc-1]. A malformed command line throws CLI::ParseError (unknown option,
// missing or unreadable value, stray word, options that exclude each other) or UsageError.
Options ParseCommandLine(int argc, const char* const* argv);

// The options of extras mode as the replay of a recording takes them again ("--extras", and the
// --players the game started with); none in the classic game.
std::string ExtrasReplayOptions(const Options& options);

}  // namespace quadrake
