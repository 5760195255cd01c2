#pragma once
// The program's outer loop: start-up, then one game after another.

#include "state/game.h"

namespace quadrake {

// Start-up, the font, then one game after another; ends only through EndProgram.
// Reads programDir, seed; writes every other field. Uses screen, input, services.
[[noreturn]] void RunProgram(Game& game);
// One game: the main menu, the battlefield, the battle and the results screen; in extras mode
// the battles of a match one after the other, each from the OK of the results before it.
// Reads glyphs, settings; writes settings (what the menu pages change), menu, buttons,
// ButtonCount, round, players, heightMap, smoothScratch, viewWindow, markerBlocks, aim,
// aimBlock, missile, missileBlock, extras. Uses screen, input, services.
void NewGame(Game& game);

}  // namespace quadrake
