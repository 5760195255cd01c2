#pragma once
// What extras mode adds to the game's records; the classic game reads and writes nothing here.

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "state/kept_settings.h"
#include "state/online.h"
#include "state/weapons.h"

namespace quadrake {

// What a computer player has learnt in the battle under way: it knows the gravity, and the wind
// only from where its own shots came down.
struct ComputerMemory {
    float windX = 0;  // its estimate of the wind along x and y
    float windY = 0;
    int shotsSeen = 0;
};

// Room for the small screen blocks of a readable battle: a player's number, a landing cross.
inline constexpr std::size_t kLabelBlockWords = 128;

// What a battle of extras mode keeps on the screen so that players can read it: the terrain
// behind each player's number (the number is drawn afresh when the turn passes), and each
// player's last landing, marked by a cross until that player's next shot, with what it read out.
struct BattleMarks {
    std::array<std::array<std::uint16_t, kLabelBlockWords>, 5> labelBlocks{};
    std::array<std::array<std::uint16_t, kLabelBlockWords>, 5> crossBlocks{};
    // Under DAMAGE, the terrain behind each player's health, beside his number.
    std::array<std::array<std::uint16_t, kLabelBlockWords>, 5> healthBlocks{};
    std::array<bool, 5> crossShown{};
    // The pixel at the corner each cross's block was taken from.
    std::array<int, 5> crossCornerX{};
    std::array<int, 5> crossCornerY{};
    // The landing each cross marks, on the grid: it stands on the ground there, however a later
    // blast has reshaped it.
    std::array<float, 5> crossX{};
    std::array<float, 5> crossY{};
    // Rows 5 and 6 as each player's last shot read them out, shown again at his turn; empty
    // before his first shot.
    std::array<std::array<std::string, 2>, 5> readOuts{};
    int markedPlayer = 0;  // whose number is marked as the player to move; 0: nobody's yet
};

// A step arrow of the menus held down: which one, and when its next step is due on the game clock.
struct ArrowHold {
    int id = 0;             // the arrow held, 0 when none
    double due = 0;         // seconds of the game clock
    bool repeated = false;  // this hold has stepped already, so its release makes no step
};

// The match under way, counted from its first battle: how many battles are over, and each
// player's battles won and points scored across them (a battle's points as the results count them).
struct MatchRecord {
    int battlesPlayed = 0;
    std::array<int, 5> battlesWon{};
    std::array<int, 5> totalScore{};
};

// Who plays a human seat of a network room: its player from his own machine, nobody while he is
// away (his turns wait for him), or a FAIR computer player for him once he has been waited for.
enum class SeatPresence { Here, Away, Fair };

// The seats of a network room as its game knows them, the same in every copy of the game: who
// plays each, and who leads the room's input stream. Outside a room every seat's player is here
// and nothing waits where the lead passes.
struct RoomSeats {
    // Seats 1 to 4 as in the game's per-player tables; element 0 is never used.
    std::array<SeatPresence, 5> presence{};
    // Who leads: a seat, or 0 for the server (computer players, an away player's turn).
    int lead = 1;
    // The player whose turn waits for him while he is away, and since when on the game's clock
    // (seconds); 0 when no turn waits.
    int awaited = 0;
    float awaitedSince = 0;
    int turnsPlayed = 0;  // since start-up, each seat's turn and shot counted at its landing
    // Where the lead may pass (a turn's start, the results, the battle left, a seat's player
    // changing in his turn), with who leads from there: a copy of a room's game waits there for
    // the server's mark. Empty outside a room.
    std::function<void(int lead)> leadPasses;
};

// The weapons each player holds in a battle: the one he has chosen and how many of each are left.
struct Arsenal {
    std::array<int, 5> chosen{};  // index into kWeapons, player 1 to 4 at [1] to [4]
    std::array<std::array<int, kWeapons.size()>, 5> stock{};  // kMissile's is never used up
};

// Each player's health under the DAMAGE rule, 0 to kFullHealth; player 1 to 4 at [1] to [4].
inline constexpr int kFullHealth = 100;

struct ExtrasState {
    // The player types asked for on the command line, player 1 first; start-up sets them and the
    // number of players from them. Empty: the menu's defaults.
    std::vector<float> startingTypes;
    // Players 1 to 4 as in the game's per-player tables; element 0 is never used.
    std::array<ComputerMemory, 5> computers{};
    // The computer players' own random numbers, seeded from the game's seed, so that the game's
    // generator (battlefield, blasts) runs exactly as it would with human players.
    std::mt19937 random;
    std::uint64_t randomDraws = 0;
    BattleMarks marks;
    // Set when the players answered Y to Esc's question in a battle: it ends at once and the game
    // goes back to the main menu, without a results screen.
    bool leavingBattle = false;
    ArrowHold arrowHold;
    // How many battles make a match, 1 to 9: set on the menu, kept between runs.
    int matchLength = 1;
    MatchRecord match;
    RoomSeats room;
    // The rule of the blasts, set on the physics page and kept between runs: false is ONE HIT (a
    // landing within the weapon's reach of the nearest player knocks him out), true is DAMAGE.
    bool damage = false;
    std::array<int, 5> health{};
    // The health each player lost to the last blast, for its read-out.
    std::array<int, 5> lastDamage{};
    // What each player's hits have earned in the match and he has not spent in the shop yet.
    std::array<int, 5> money{};
    Arsenal arsenal;
    // The settings the game starts from instead of start-up's own: those kept from the last run
    // (in the window) or those a recording started from (in its replay). --players wins over them.
    KeptSettings kept;
    // The ONLINE page: kept apart from the game's records above (state/online.h).
    OnlineState online;
};

}  // namespace quadrake
