#pragma once

#include "state/game.h"
#include "menus/page_conventions.h"

namespace quadrake {

// Page 1: the number of players and each player's missile colour.
void PlayersPage(Game& game);
// The labels "1" to "4": the selected player yellow, players not taking part dark grey.
void PlayerLabels(Game& game);
PageOutcome PlayersPageClick(Game& game, int id);

}  // namespace quadrake
