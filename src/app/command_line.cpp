/*
 * Turns the words of the command line into one Options value, in two stages. CLI11 first reads the
 * words, runs the two validators on the raw values and refuses options that exclude each other;
 * the checks after the parse then refuse values out of range and options that lack a partner they
 * need. Values whose absence matters are parsed into locals and copied into Options only when
 * their option was counted. The last function goes the other way and writes the extras-mode
 * options back as text that the parser here can read again.
 */
#include "app/command_line.h"

#include <cmath>
#include <optional>
#include <string_view>

#include <CLI/CLI.hpp>

#include "extras/player_kinds.h"

namespace quadrake {

namespace {

// CLI11 reads an empty word as 0 (--pace "" would mean no pauses), and an empty file name finds
// no file without saying so: an empty value is a missing one.
CLI::Validator NotEmpty() {
    // CLI11 takes an empty result as a pass and a non-empty one as the error message.
    const auto check = [](const std::string& value) {
        return value.empty() ? std::string("a value is needed") : std::string();
    };
    return {check, ""};
}

// A number is one word, as a script writes it: blanks before or after it are refused alike
// (CLI11 itself would pass over the leading ones only).
CLI::Validator NumberWord() {
    const auto check = [](const std::string& value) {
        if (value.empty()) return std::string("a value is needed");
        // Both " 5" and "5 " are refused here, before the word is converted to a number.
        const bool blank = value.find_first_of(" \t\n\v\f\r") != std::string::npos;
        return blank ? std::string("a number is written without blanks") : std::string();
    };
    return {check, ""};
}

// "human,sharp": two to four kinds of player, by their names in any case, one a player.
std::vector<float> PlayerTypesOf(const std::string& list) {
    constexpr const char* kExpected =
        "--players: LIST must be two to four of human, easy, fair and sharp, "
        "separated by commas";
    std::vector<float> types;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        // For "human,sharp" the first pass takes positions 0 to 4 and moves start to 6; the second
        // finds no comma and takes the rest. A trailing comma leaves start equal to the length,
        // which substr still accepts, giving an empty last name.
        const std::optional<float> type = KindNamed(std::string_view(list).substr(
            start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!type) throw UsageError(kExpected);
        types.push_back(*type);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The count is checked only once every name is known, so a single "human" gets through the
    // loop and is refused here.
    if (types.size() < 2 || types.size() > 4) throw UsageError(kExpected);
    return types;
}

}  // namespace

Options ParseCommandLine(int argc, const char* const* argv) {
    Options options;
    std::string script;
    double seed = 0;
    std::string record;
    std::string players;
    std::string soundOut;
    CLI::App app("quadrake");
    // Without a name this removes CLI11's built-in help flag, which would clash with the plain
    // --help flag added next.
    app.set_help_flag();  // the program prints its own usage text
    app.add_flag("--help", options.help);
    CLI::Option* headless = app.add_flag("--headless", options.headless);
    CLI::Option* scriptOption = app.add_option("--script", script)->check(NotEmpty());
    CLI::Option* seedOption = app.add_option("--seed", seed)->check(NumberWord());
    CLI::Option* paceOption = app.add_option("--pace", options.pace)->check(NumberWord());
    CLI::Option* fullscreen = app.add_flag("--fullscreen", options.fullscreen);
    headless->excludes(fullscreen);
    app.add_flag("--version", options.version);
    CLI::Option* recordOption = app.add_option("--record", record)->check(NotEmpty());
    headless->excludes(app.add_flag("--integer-scale", options.integerScale));
    headless->excludes(app.add_flag("--square-pixels", options.squarePixels));
    app.add_flag("--extras", options.extras);
    CLI::Option* playersOption = app.add_option("--players", players)->check(NotEmpty());
    app.add_flag("--sound", options.sound)->excludes(app.add_flag("--mute", options.mute));
    CLI::Option* volumeOption = app.add_option("--volume", options.volume)->check(NumberWord());
    CLI::Option* soundOutOption = app.add_option("--sound-out", soundOut)->check(NotEmpty());
    // A room's game takes its seed and players from the room, and plays at the game's own pace.
    struct RoomFlag {
        const char* name;
        RoomRole role;
        CLI::Option* option;
    };
    RoomFlag rooms[] = {{"--create", RoomRole::Create, nullptr},
                        {"--join", RoomRole::Join, nullptr},
                        {"--watch", RoomRole::Watch, nullptr}};
    std::string roomAddress;
    for (RoomFlag& room : rooms) {
        // The three options share roomAddress, which works because they exclude each other: at
        // most one of them writes it.
        room.option = app.add_option(room.name, roomAddress)->check(NotEmpty());
        for (const RoomFlag& other : rooms) {
            // Stopping at the room's own row links each pair once, which is enough because
            // excludes works in both directions, and keeps clear of the later rows, whose option
            // is still null.
            if (&other == &room) break;
            room.option->excludes(other.option);
        }
        for (CLI::Option* other : {seedOption, playersOption, paceOption, soundOutOption})
            room.option->excludes(other);
    }
    // A spectator has no hand.
    rooms[2].option->excludes(scriptOption);
    app.parse(argc, argv);
    // Help and version skip the checks below, so "--headless --help" needs no script.
    if (options.help || options.version) return options;

    if (scriptOption->count() > 0) options.script = script;
    if (recordOption->count() > 0) options.record = record;
    if (seedOption->count() > 0) {
        // NumberWord looks only for blanks, so an infinity or NaN can get this far.
        if (!std::isfinite(seed)) throw UsageError("--seed: SECONDS must be a finite number");
        options.seed = seed;
    }
    if (paceOption->count() > 0 && !(std::isfinite(options.pace) && options.pace >= 0)) {
        throw UsageError("--pace: FACTOR must be a finite number, 0 or more");
    }
    // With --record, 1000 is accepted and 1001 refused; without it both pass.
    if (options.record && options.pace > kLongestRecordedPace) {
        throw UsageError("--pace: a recording takes a FACTOR of at most " +
                         std::to_string(static_cast<int>(kLongestRecordedPace)));
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (volumeOption->count() > 0 && !(options.volume >= 0 && options.volume <= 100)) {
        throw UsageError("--volume: PERCENT must be a number from 0 to 100");
    }
    if (soundOutOption->count() > 0) {
        if (!options.headless) throw UsageError("--sound-out needs --headless: the window plays its sound");
        options.soundOut = soundOut;
    }
    for (const RoomFlag& room : rooms) {
        if (room.option->count() == 0) continue;
        if (!options.extras)
            throw UsageError(std::string(room.name) +
                             " needs --extras: network rooms are played in extras mode");
        // Filled in before the script checks below, which depend on whether there is a room and on
        // its role.
        options.room = RoomOption{room.role, roomAddress};
    }
    if (options.room && options.script && !options.headless)
        throw UsageError("--script HAND needs --headless in a room: in the window, the window is the hand");
    const bool watching = options.room && options.room->role == RoomRole::Watch;
    // A headless run has no window to take moves from, so it needs a script, except for a
    // spectator, who makes none.
    if (options.headless && !options.script && !watching) {
        throw UsageError(options.room ? "--headless needs --script HAND: the moves of this player's hand"
                                      : "--headless needs --script FILE");
    }
    if (options.mute && !options.extras) {
        throw UsageError(
            "--mute needs --extras: the classic game has no sound to mute (--sound gives it some)");
    }
    if (playersOption->count() > 0) {
        if (!options.extras)
            throw UsageError("--players needs --extras: the classic game has human players only");
        options.playerTypes = PlayerTypesOf(players);
    }
    return options;
}

std::string ExtrasReplayOptions(const Options& options) {
    if (!options.extras) return {};
    std::string text = "--extras";
    // The first type is led in by the option's name and later ones by a comma, the form
    // PlayerTypesOf reads: "--extras --players human,sharp". An empty list leaves "--extras"
    // alone.
    for (std::size_t i = 0; i < options.playerTypes.size(); ++i) {
        text += (i == 0 ? " --players " : ",") + LowerKindName(options.playerTypes[i]);
    }
    return text;
}

}  // namespace quadrake
