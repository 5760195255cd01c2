#pragma once
// Battles on flat ground for the tests of the turn cycle and of the blasts: the players where a
// test puts them, no wind, and a script of one shot a turn.

#include <string>
#include <vector>

#include "game/battlefield.h"
#include "game/start_up.h"
#include "game/variant.h"
#include "support/test_machine.h"

namespace quadrake::testing {

// One player's shot: where the mouse aims it (x sets the rotation, 0.5625 degrees a unit; y
// the elevation, 0.1875 degrees a unit) and the power keys typed before the click.
struct Shot {
    int mouseX;
    int mouseY;
    int keys = 0;  // "+" when positive, "-" when negative
};

// The script of a battle, one shot a turn. A pass of a turn polls the keys at even and the
// buttons at odd milliseconds (the flights take no time at pace 0), and every action comes at
// an odd millisecond: the click of the last shot is read at the very poll that fires it, so
// that any poll after the battle should have ended finds the script finished and ends the
// program, and a turn too many fails the test.
inline std::string BattleScript(const std::vector<Shot>& shots) {
    std::string script = "wait 1\n";
    for (const Shot& shot : shots) {
        script += "mouse " + std::to_string(shot.mouseX) + " " + std::to_string(shot.mouseY) + "\n";
        const int count = shot.keys < 0 ? -shot.keys : shot.keys;
        for (int i = 0; i < count; ++i) script += shot.keys < 0 ? "key -\n" : "key +\n";
        script += "wait " + std::to_string(2 * count + 4) + "\npress\nrelease\nwait 2\n";
    }
    return script;
}

struct Position {
    float x, y;
};

// A battle on flat ground at height 1 without wind, the players where the test puts them.
// At 45 degrees a power of 9.9 carries a missile 10 units; from the start power of 15 that is
// 51 presses of "-", and 99 more bring it down to 0.
struct FlatBattle {
    // startUp: the variant whose start of the run the game takes, the classic game's by default.
    FlatBattle(const std::vector<Position>& positions, const std::vector<Shot>& shots,
               Variant&& startUp = Variant())
        : machine(BattleScript(shots), 0), game(*machine.game) {
        StartUp(game, startUp);
        game.services.SeedRandom(97531);
        game.settings.numPlayers = static_cast<float>(positions.size());
        PrepareBattlefield(game);
        game.screen.SetScreenMode(kBattleMode);
        game.round.windMagX = 0;
        game.round.windMagY = 0;
        for (int x = gridXLo; x <= gridXHi; ++x) {
            for (int y = gridYLo; y <= gridYHi; ++y) game.heightMap(x, y) = 1;
        }
        for (std::size_t p = 1; p <= positions.size(); ++p) {
            game.players.posX[p] = positions[p - 1].x;
            game.players.posY[p] = positions[p - 1].y;
            game.players.posZ[p] = 1;
        }
    }

    std::vector<float> States() const { return Column(game.players.state); }
    std::vector<float> Scores() const { return Column(game.players.score); }
    std::vector<float> Column(const PerPlayer& column) const {
        return std::vector<float>(column.begin() + 1, column.begin() + 1 + ToInt(game.settings.numPlayers));
    }

    TestMachine machine;
    Game& game;
};

}  // namespace quadrake::testing
