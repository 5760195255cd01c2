/*
 * Puts a run into its starting state. The variant comes last, so that it can replace the classic
 * defaults. The glyphs are cleared as well, so the font has to be read after this.
 */
#include "game/start_up.h"

namespace quadrake {

namespace {

// The tables and buffers that live for the whole run start at 0.
void ClearRunBuffers(Game& game) {
    game.buttons = {};
    game.glyphs = {};
    game.missile.position = {};
    game.players = {};
    for (auto& block : game.markerBlocks) block = {};
    game.missileBlock = {};
    game.aimBlock = {};
    game.heightMap = {};
    game.smoothScratch = {};
    game.menu.tabState = {};
}

}  // namespace

double GameSeed(Game& game) {
    // A stored seed wins over the clock, so later calls return the same number.
    if (!game.seed) game.seed = game.services.ClockSeconds();
    return *game.seed;
}

void StartUp(Game& game, Variant& variant) {
    ClearRunBuffers(game);
    const double seed = GameSeed(game);
    game.services.SeedRandom(seed);

    GameSettings& settings = game.settings;
    settings.windRandom = Yes;
    settings.selectedPlayer = 1;
    settings.gravity = 9.8f;
    settings.gravitySign = -1;
    settings.numPlayers = 2;
    settings.missileColour = {0, 15, 14, 12, 13};
    settings.playerType = {0, 1, 1, 1, 1};
    settings.trace = Trace::Off;
    settings.landscape = 5;
    settings.hillHeight = 6;
    // Each smoothing pass multiplies by this: level ground at height 5 drops to 4.9.
    settings.erosionFactor = 0.98f;
    variant.StartRun(game, seed);
}

}  // namespace quadrake
