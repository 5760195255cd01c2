#pragma once
// What the results screen shows of a match in extras mode: which battle of how many it was, the
// match's table, and after the last battle the match's winner.

#include "state/game.h"

namespace quadrake {

// Over the results of a battle of a match of two or more: "BATTLE 2 OF 3" above the screen, the
// match's table beneath the battle's scores (each player's battles won and total score so far),
// and after the last battle the winner of the match, or the players it is drawn between, in their
// missile colours. A match of one battle adds nothing: its results are the battle's.
// Reads settings.numPlayers, .missileColour, extras.matchLength, .match, glyphs. Uses screen.
void DrawMatchResults(Game& game);

}  // namespace quadrake
