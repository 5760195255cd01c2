#pragma once
// The players page of the main menu: how many play and each player's missile colour.

#include "menus/menu_variant.h"
#include "menus/page_conventions.h"
#include "state/game.h"

namespace quadrake {

// Page 1: the number of players and each player's missile colour, then the variant's controls
// or the player type as uneditable. Reads settings.selectedPlayer, .numPlayers, .missileColour,
// glyphs; writes buttons, ButtonCount (ids 7 to 20). Uses screen.
void PlayersPage(Game& game, MenuVariant& variant);
// The labels "1" to "4": the selected player yellow, players not taking part dark grey; then the
// variant hears of them. Reads settings.selectedPlayer, .numPlayers, glyphs; uses screen.
void PlayerLabels(Game& game, MenuVariant& variant);
// The variant's ids first; then a player's label or swatch selects that player if it takes
// part, a palette cell gives the selected player its colour, the arrows add or remove a player
// within 2 to 4. Reads glyphs; writes settings.selectedPlayer, .numPlayers, .missileColour.
// Uses screen.
PageOutcome PlayersPageClick(Game& game, MenuVariant& variant, int id);

}  // namespace quadrake
