#include "game/battlefield.h"

#include <cmath>

namespace quadrake {

namespace {

float Square(float value) { return value * value; }

// The sign of a wind component; a component of exactly 0 counts as blowing towards +.
float WindSign(float component) { return component < 0 ? -1.0f : 1.0f; }

bool PlayersFarEnoughApart(const Game& game) {
    const int numPlayers = ToInt(game.settings.numPlayers);
    const PlayerTable& players = game.players;
    for (int i = 1; i <= numPlayers - 1; ++i) {
        for (int j = 2; j <= numPlayers; ++j) {
            if (j == i) continue;
            const float distance = std::sqrt(Square(players.posX[i] - players.posX[j]) +
                                             Square(players.posY[i] - players.posY[j]));
            if (distance < 15) return false;
        }
    }
    return true;
}

// The height at a player's node.
float& GroundUnder(Game& game, int player) {
    return game.heightMap(ToInt(game.players.posX[player]), ToInt(game.players.posY[player]));
}

// One smoothing pass: every interior node becomes its weighted mean (weight 2 for the node, 1 for
// each of its eight neighbours) times the erosion factor, all from the heights of the previous
// pass. The border keeps its random heights.
void SmoothOnce(Game& game) {
    HeightMap& h = game.heightMap;
    for (int x = gridXLo + 1; x <= gridXHi - 1; ++x) {
        for (int y = gridYLo + 1; y <= gridYHi - 1; ++y) {
            // Summed in this order, each partial sum in single precision.
            float s = h(x, y) + h(x, y) + h(x + 1, y) + h(x - 1, y);
            s = h(x, y + 1) + s + h(x, y - 1);
            s = h(x + 1, y + 1) + s + h(x + 1, y - 1);
            s = h(x - 1, y + 1) + s + h(x - 1, y - 1);
            game.smoothScratch(x, y) = s * game.settings.erosionFactor / 10;
            // Players 1 and 2 never stand on bare ground.
            for (int player = 1; player <= 2; ++player) {
                float& ground = GroundUnder(game, player);
                if (ground <= 0) ground = 1;
            }
        }
    }
    for (int x = gridXLo + 1; x <= gridXHi - 1; ++x) {
        for (int y = gridYLo + 1; y <= gridYHi - 1; ++y) h(x, y) = game.smoothScratch(x, y);
    }
}

}  // namespace

void PrepareBattlefield(Game& game) {
    if (game.settings.windRandom == Yes) {
        const float wx = game.services.RandomUnit() * 2 - 1;
        const float wy = game.services.RandomUnit() * 2 - 1;
        game.round.windMagX = std::fabs(wx);
        game.round.windSignX = WindSign(wx);
        game.round.windMagY = std::fabs(wy);
        game.round.windSignY = WindSign(wy);
    }
    // The game's per-player set-up runs over currentPlayer, which is left one past the last.
    float& p = game.round.currentPlayer;
    for (p = 1; p <= game.settings.numPlayers; p += 1) {
        const int player = ToInt(p);
        game.players.power[player] = 15;
        game.players.state[player] = InPlay;
        game.players.score[player] = 0;
    }
    PlacePlayers(game);
    GenerateTerrain(game);
}

void PlacePlayers(Game& game) {
    // A player stands no nearer than 7 nodes to the low edges and 6 nodes to the high edges.
    const float xSpan = (gridXHi - 6) - (gridXLo + 6);
    const float xBase = gridXLo + 6;
    const float ySpan = (gridYHi - 6) - (gridYLo + 6);
    const float yBase = gridYLo + 6;
    const int numPlayers = ToInt(game.settings.numPlayers);
    do {
        for (int player = 1; player <= numPlayers; ++player) {
            game.players.posX[player] = std::floor(game.services.RandomUnit() * xSpan + xBase) + 1;
            game.players.posY[player] = std::floor(game.services.RandomUnit() * ySpan + yBase) + 1;
        }
    } while (!PlayersFarEnoughApart(game));
}

void GenerateTerrain(Game& game) {
    for (int x = gridXLo; x <= gridXHi; ++x) {
        for (int y = gridYLo; y <= gridYHi; ++y) {
            game.heightMap(x, y) = game.services.RandomUnit() * game.settings.hillHeight;
        }
    }
    const int passes = ToInt(game.settings.landscape);
    for (int pass = 0; pass < passes; ++pass) SmoothOnce(game);
    for (int player = 1; player <= ToInt(game.settings.numPlayers); ++player) {
        game.players.posZ[player] = GroundUnder(game, player);
    }
}

}  // namespace quadrake
