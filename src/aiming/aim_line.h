#pragma once
// The short line that shows a player's launch direction during a turn, drawn over the scene and
// taken off it again by putting back the rectangle around the player, saved before any line.

#include "state/game.h"

namespace quadrake {

// Saves the rectangle around player p, still without a line, into the AimBlock.
void SaveAimBlock(Game& game, int player);
// Puts the saved rectangle back: the line disappears and the scene under it comes back.
void RestoreAimBlock(Game& game, int player);
// The line of player p for the elevation and rotation given, in place of the one before.
void ShowAimLine(Game& game, int player, float elevation, float rotation);

}  // namespace quadrake
