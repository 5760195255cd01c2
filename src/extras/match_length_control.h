#pragma once
// Extras mode's match length on the players page: "BATTLES:", the number of battles a match
// has, and its step arrows, in the column of the number of players above it.

#include "menus/page_conventions.h"
#include "state/game.h"

namespace quadrake {

// Draws the setting and registers its arrows, ids 25 and 26. Reads extras.matchLength, glyphs;
// writes buttons, ButtonCount. Uses screen.
void MatchLengthControl(Game& game);
// Ids 25 and 26 step the match length by one, between 1 and 9, rewritten in place; every other
// id is NotHandled. Reads glyphs; writes extras.matchLength. Uses screen.
PageOutcome MatchLengthClick(Game& game, int id);

}  // namespace quadrake
