#pragma once
// The results screen after a battle: every player's score and the winner.

#include "state/game.h"

namespace quadrake {

// Shows the scores and the winner on the menu screen (in extras mode with the match's table) and
// waits for a click on OK. Reads settings.numPlayers, .missileColour, players.score, .state,
// extras.matchLength, .match, glyphs; writes buttons,
// ButtonCount. Uses screen, input, services.
void ShowResults(Game& game);

}  // namespace quadrake
