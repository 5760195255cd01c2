#pragma once
// The program's outer loop: start-up, then one game after another.

#include "game/variant.h"
#include "state/game.h"

namespace quadrake {

// Start-up, the font, then one game after another of the variant; ends only through EndProgram.
// Reads programDir, seed; writes every other field. Uses screen, input, services.
[[noreturn]] void RunProgram(Game& game, Variant& variant);
// One game: the main menu, the battlefield, the battle and the results screen; then, while the
// variant asks for them, more battles, each from the OK of the results before it.
// Reads glyphs, settings; writes settings (what the menu pages change), menu, buttons,
// ButtonCount, round, players, heightMap, smoothScratch, viewWindow, markerBlocks, aim,
// aimBlock, missile, missileBlock, and what the variant writes. Uses screen, input, services.
void NewGame(Game& game, Variant& variant);

}  // namespace quadrake
