#pragma once
// The game's shared records, in one aggregate that start-up fills and every operation reaches
// through one reference. Whole-number values (player numbers, counts, colours, flags) are held
// as single-precision reals, as the game holds them; yes/no flags and player states use 1 (yes,
// in play) and -2 (no, knocked out).

#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "machine/machine.h"
#include "state/extras.h"

namespace quadrake {

inline constexpr int MaxPlayers = 4;
inline constexpr float Yes = 1;
inline constexpr float No = -2;
inline constexpr float InPlay = 1;
inline constexpr float KnockedOut = -2;

// The battlefield grid: x -10..25 and y -10..35 in whole steps.
inline constexpr int gridXLo = -10;
inline constexpr int gridXHi = 25;
inline constexpr int gridYLo = -10;
inline constexpr int gridYHi = 35;
inline constexpr int kGridColumns = gridXHi - gridXLo + 1;  // 36
inline constexpr int kGridRows = gridYHi - gridYLo + 1;     // 46

// The missile trace switch, a 16-bit flag with the game's yes/no values. Every value but Off
// leaves the trace on, the 0 of a record not yet set by start-up included.
enum class Trace : std::int16_t { On = 1, Off = -2 };

// One value per player; element 0 is never used.
using PerPlayer = std::array<float, MaxPlayers + 1>;

struct GameSettings {
    float numPlayers = 0;
    PerPlayer playerType{};
    PerPlayer missileColour{};
    float selectedPlayer = 0;
    float gravity = 0;
    float gravitySign = 0;
    float windRandom = 0;
    Trace trace{};
    float erosionFactor = 0;
    float hillHeight = 0;
    float landscape = 0;
};

struct PlayerTable {
    PerPlayer posX{};
    PerPlayer posY{};
    PerPlayer posZ{};
    PerPlayer elevation{};
    PerPlayer rotation{};
    PerPlayer power{};
    PerPlayer score{};
    PerPlayer state{};
};

struct RoundState {
    float windMagX = 0;
    float windSignX = 0;
    float windMagY = 0;
    float windSignY = 0;
    float currentPlayer = 0;
    float nearestPlayer = 0;
    float impactDistance = 0;
    float missileLost = 0;
    float roundOver = 0;
};

// Terrain heights by grid x and y (first index x).
class HeightMap {
public:
    float& operator()(int x, int y) { return cells_[Index(x, y)]; }
    float operator()(int x, int y) const { return cells_[Index(x, y)]; }

private:
    static std::size_t Index(int x, int y) {
        return static_cast<std::size_t>((x - gridXLo) * kGridRows + (y - gridYLo));
    }
    std::array<float, kGridColumns * kGridRows> cells_{};
};

struct MissileState {
    std::array<float, 4> position{};  // 1 = x, 2 = y, 3 = z
    float vx = 0;
    float vy = 0;
    float vz = 0;
    float t = 0;
};

// The view window of the battle, in world units.
struct ViewWindow {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
};

// Each player's remembered mouse position, in driver units, for the whole run.
struct AimMemory {
    std::array<std::int16_t, MaxPlayers + 1> aimMouseY{};
    std::array<std::int16_t, MaxPlayers + 1> aimMouseX{};
    std::array<std::int16_t, MaxPlayers + 1> prevMouseY{};
    std::array<std::int16_t, MaxPlayers + 1> prevMouseX{};
};

inline constexpr int kMaxButtonId = 100;

// Clickable rectangles by id 0..100, all edges inclusive.
struct ButtonTable {
    std::array<std::int16_t, kMaxButtonId + 1> x1{};
    std::array<std::int16_t, kMaxButtonId + 1> x2{};
    std::array<std::int16_t, kMaxButtonId + 1> y1{};
    std::array<std::int16_t, kMaxButtonId + 1> y2{};
    std::array<std::int16_t, kMaxButtonId + 1> plain{};
    // The ids that are the menu pages' step arrows, which a variant may repeat while held.
    std::bitset<kMaxButtonId + 1> stepArrow{};
    // The ids beyond the menu's own six that are tabs too (a variant's pages), chosen as soon as
    // they are pressed as the menu's own are.
    std::bitset<kMaxButtonId + 1> tab{};
};

inline constexpr int kFirstGlyph = 33;
inline constexpr int kLastGlyph = 122;

// The menu font: one row byte per character code 33..122 and row 1..8 (row 0 unused).
using GlyphTable = std::array<std::array<std::int16_t, 9>, kLastGlyph + 1>;

struct MenuState {
    float currentPage = 0;
    std::array<std::int16_t, kMaxButtonId + 1> tabState{};
};

inline constexpr std::size_t kMarkerBlockWords = 3880;
inline constexpr std::size_t kSmallBlockWords = 2000;

struct Game {
    // A fresh game on the machine; programDir is the second place to look for the menu font.
    explicit Game(Machine& machine, std::filesystem::path programDir = {}, std::optional<double> seed = {});

    Screen& screen;
    Input& input;
    Services& services;
    // Where the program itself lies, the second place to look for the menu font.
    std::filesystem::path programDir;
    // The seed given on the command line (--seed); start-up seeds from the clock without it.
    std::optional<double> seed{};
    // The game makes its sounds (state/sound_cues.h): on in extras mode unless --mute, and with
    // --sound in the classic game.
    bool sound = false;
    // What the program does when extras mode's main menu is left (by START, QUIT or Esc, or the
    // program's end over it): it keeps the settings the menu shows. Nothing unless it says.
    std::function<void()> menuLeft;

    GameSettings settings{};
    PlayerTable players{};
    RoundState round{};
    HeightMap heightMap{};
    HeightMap smoothScratch{};
    MissileState missile{};
    ViewWindow viewWindow{};
    AimMemory aim{};
    ButtonTable buttons{};
    std::int16_t ButtonCount = 0;
    GlyphTable glyphs{};
    MenuState menu{};
    std::array<std::array<std::uint16_t, kMarkerBlockWords>, MaxPlayers + 1> markerBlocks{};
    std::array<std::uint16_t, kSmallBlockWords> missileBlock{};
    std::array<std::uint16_t, kSmallBlockWords> aimBlock{};
    // Computer players and what else `quadrake --extras` adds; off in the classic game.
    ExtrasState extras{};
};

// A real as a table index, colour or pixel: the nearest integer, ties to even.
inline int ToInt(float value) {
    // Out-of-range values only arise from nonsense input; they saturate instead of overflowing.
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(double{value});
    if (rounded >= 2147483647.0) return 2147483647;
    if (rounded <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(rounded);
}

// How many of the game's players are still in play. Reads settings.numPlayers, players.state.
int PlayersInPlay(const Game& game);

// The height at a point of the grid: the value at the nearest node, ties to even.
// Reads heightMap.
float HeightAt(const Game& game, float x, float y);

}  // namespace quadrake
