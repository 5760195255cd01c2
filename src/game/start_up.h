#pragma once
// The start of a run: the tables cleared, the random generator seeded, the default settings.

#include "game/variant.h"
#include "state/game.h"

namespace quadrake {

// The seed of the game's random numbers: the --seed value, else the clock's seconds, taken once
// and kept in seed, so that the program can name it (in a recording's first line) before the
// game starts. Reads and writes seed. Uses services.
double GameSeed(Game& game);

// Seeds the random generator with GameSeed, sets the defaults, then lets the variant start with
// the same seed. Reads and writes seed; writes every field of settings, and clears players,
// heightMap, smoothScratch, missile.position, buttons, glyphs, menu.tabState, markerBlocks,
// missileBlock and aimBlock. Uses services.
void StartUp(Game& game, Variant& variant);

}  // namespace quadrake
