/*
 * Builds the program's text answers from two fixed literals and the version macro. The short usage
 * text stands alone and is also the head of the help text, so an option has to be written into
 * both literals to show up everywhere. The version likewise has one source, which the help text
 * takes in at compile time and the version line at run time. Each function returns a fresh string
 * and prints nothing, so the caller picks the stream.
 */
#include "app/usage.h"

namespace quadrake {

namespace {

// The pieces join with nothing between them, so each needs its closing space or two options run
// together. The inner brackets show dependence: --players, --mute and one of --create, --join or
// --watch stand inside the bracket of --extras because they need it.
constexpr const char* kUsage =
    "Usage: quadrake [--headless] [--script FILE] [--seed SECONDS] [--pace FACTOR] [--record FILE] "
    "[--fullscreen] [--integer-scale] [--square-pixels] [--extras [--players LIST] [--mute] "
    "[--create SERVER | --join CODE@SERVER | --watch CODE@SERVER]] [--sound] "
    "[--volume PERCENT] [--sound-out FILE] [--help] [--version]\n";

// QUADRAKE_VERSION must be a string literal, since it is joined to its neighbours at compile time.
// Explanations start at column 19, so an option with its argument fits beside its text up to 16
// characters; the 18 of "--join CODE@SERVER" get a line of their own. Limits and defaults here are
// plain text, tied to no constant. The WAV limit follows from 44100 samples of 2 bytes, 88200
// bytes a second: 4 GiB last about 48,700 seconds, or 13.5 hours.
constexpr const char* kOptionsHelp =
    "\n"
    "QUADRAKE " QUADRAKE_VERSION
    ", turn-based 3D artillery for two to four players.\n"
    "\n"
    "  --headless       play without a window, taking all input from the script (needs --script)\n"
    "  --script FILE    play the mouse and keyboard actions of FILE (in the window: as a demo)\n"
    "  --seed SECONDS   seed the random numbers with SECONDS instead of the clock (any real)\n"
    "  --pace FACTOR    scale the game's pauses (default 1; 0: no pauses; at most 1000 to record)\n"
    "  --record FILE    write what the player does, with its timing, into FILE as a script that\n"
    "                   replays the game headless (its first line says how), and the state of\n"
    "                   the game at the end into FILE.state.json; FILE must be new\n"
    "  --fullscreen     show the game on the whole screen\n"
    "  --integer-scale  enlarge the screen by whole numbers only, with black borders around it\n"
    "  --square-pixels  show the 320x200 menu screens with square pixels (16:10), not at 4:3\n"
    "  --extras         extras mode, the game with more than the classic rules: computer players\n"
    "                   (EASY, FAIR and SHARP, chosen on the players page for each player)\n"
    "  --players LIST   with --extras: the players' types at start, player 1 first, two to four of\n"
    "                   human, easy, fair and sharp separated by commas (for example human,sharp)\n"
    "  --sound          the sounds of extras mode in the classic game\n"
    "  --mute           with --extras: extras mode without its sounds\n"
    "  --volume PERCENT the master volume of the sounds, 0 to 100 (default 80)\n"
    "  --sound-out FILE with --headless: write the whole game's sound as it would have played\n"
    "                   into FILE, a WAV file (16-bit, mono, 44100 Hz) as the game goes; FILE\n"
    "                   must be new, and the WAV format holds at most 4 GiB (13.5 hours)\n"
    "  --create SERVER  with --extras: make a network room on the server at SERVER (HOST:PORT,\n"
    "                   [ADDRESS]:PORT for IPv6, after wss:// for a server with a certificate)\n"
    "                   and play its seat 1; its code is printed\n"
    "  --join CODE@SERVER\n"
    "                   with --extras: play the first open seat of the room CODE, or the seat\n"
    "                   this computer held in it before\n"
    "  --watch CODE@SERVER\n"
    "                   with --extras: watch the room CODE as a spectator\n"
    "                   (in a room the window is the player's hand, or headless --script HAND\n"
    "                   gives the seat's moves, played whenever the seat leads; --record FILE\n"
    "                   the room's stream as this copy played it; the room gives the seed and\n"
    "                   the players)\n"
    "  --help           show this text and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "In the window: Alt+Enter or F11 switches between the window and the whole screen; F12 saves\n"
    "the screen as quadrake-NNNN.png in the current directory; M mutes and unmutes the sound.\n"
    "In extras mode the window keeps the menu's settings from one run to the next in\n"
    "$XDG_CONFIG_HOME/quadrake/settings.json (or ~/.config/quadrake/settings.json).\n";

}  // namespace

std::string UsageText() { return kUsage; }

// The first operand is made a string because two character pointers cannot be added. The line
// break ending the usage and the one opening the options leave a blank line between them.
std::string HelpText() { return std::string(kUsage) + kOptionsHelp; }

std::string VersionText() { return "quadrake " + Version() + "\n"; }

// No line break here, unlike the other three, so the result can be set inside a longer line.
std::string Version() { return QUADRAKE_VERSION; }

}  // namespace quadrake
