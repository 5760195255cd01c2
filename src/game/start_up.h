#pragma once
// The start of a run: the tables cleared, the random generator seeded, the default settings.

#include "game/variant.h"
#include "state/game.h"

namespace quadrake {

// Seeds the random generator from the clock, or from the --seed value, sets the defaults, then
// lets the variant start with the same seed. Reads seed; writes every field of settings, and clears players,
// heightMap, smoothScratch, missile.position, buttons, glyphs, menu.tabState, markerBlocks, missileBlock and
// aimBlock. Uses services.
void StartUp(Game& game, Variant& variant);

}  // namespace quadrake
