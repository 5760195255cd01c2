#pragma once
// Extras mode's player type on the players page, where the classic page shows "PLAYER TYPE:
// HUMAN" as uneditable: the four kinds as a switch for the selected player (the one whose colour
// the palette sets), and every player's type beneath, in the page's colours.

#include "menus/page_conventions.h"
#include "state/game.h"

namespace quadrake {

// Draws the control and registers its hit areas, ids 21 to 24.
void PlayerTypeControl(Game& game);
// Redraws what depends on the selected player and the number of players: the switch and the
// colours of the list.
void ShowPlayerTypes(Game& game);
// Ids 21 to 24 set the selected player's type; every other id is NotHandled.
PageOutcome PlayerTypeClick(Game& game, int id);

}  // namespace quadrake
