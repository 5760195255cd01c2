#pragma once
// The shop's page between two battles of a match, in the results screen's style: the player and
// his money, each weapon with its price and his stock, a BUY and a RETURN button for each, and
// DONE. Computer players shop without it.

#include "state/game.h"

namespace quadrake {

// Every player in turn, before the next battle of the match: a human on the page until DONE (or
// Enter), a computer player by its rule (extras/shop.h).
// Reads settings.numPlayers, .playerType, .missileColour, extras.match, .matchLength; writes
// extras.money, .arsenal.stock, buttons, ButtonCount. Uses screen, input, services, glyphs.
void OpenShop(Game& game);

}  // namespace quadrake
