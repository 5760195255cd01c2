#pragma once
// The results screen after a battle: every player's score and the winner.

#include "game/variant.h"
#include "state/game.h"

namespace quadrake {

// Shows the scores and the winner on the menu screen, and the variant's results over them, and
// waits for a click on OK (or Enter, where the variant has it choose). Reads settings.numPlayers,
// .missileColour, players.score, .state, glyphs; writes buttons, ButtonCount. Uses screen,
// input, services.
void ShowResults(Game& game, Variant& variant);

}  // namespace quadrake
