#pragma once
// Players told apart in a battle of extras mode: each player's marker and dome in his missile
// colour, his number above them, under DAMAGE his health beside it, and the number of the player
// to move marked by a box.

#include <vector>

#include "state/game.h"

namespace quadrake {

// The colour a player's marks are drawn in: his missile colour, but the dark grey, hard to read
// on the black sky, as the light grey.
float MarkColour(float missileColour);

// Draws the marker and dome of every player in play over the classic white ones in his colour,
// saves the screen behind each number (and under DAMAGE behind his health) and draws the numbers,
// none marked, and the health.
// Reads settings.numPlayers, .missileColour, players.pos*, .state, heightMap, extras.damage,
// .health; writes extras.marks. Uses screen, glyphs.
void DrawPlayerMarks(Game& game);

// Under DAMAGE, after a blast has taken its health: each player it knocked out off the screen with
// his health; the nearest player drawn again when the explosion of a hit took his marks off
// (nearestTakenOff) and he still stands; every other player's health shown as it is now.
// Reads settings.numPlayers, .missileColour, players.pos*, .state, round.nearestPlayer, heightMap,
// markerBlocks, extras.health, .marks; uses screen, glyphs.
void ShowBlastOnPlayers(Game& game, const std::vector<int>& knockedOut, bool nearestTakenOff);

// Moves the box to the given player's number: the number of the player marked before is drawn
// again without it, unless that player has been knocked out since.
// Reads settings.missileColour, players.pos*, .state; writes extras.marks.markedPlayer.
// Uses screen, glyphs.
void MarkPlayerToMove(Game& game, int player);

}  // namespace quadrake
