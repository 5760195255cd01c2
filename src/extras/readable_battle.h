#pragma once
// What a battle of extras mode shows beyond the classic scene, called by the turn cycle: the wind,
// the players told apart, the player to move, and each shot's landing and outcome.

#include "state/game.h"

namespace quadrake {

// Once the classic scene is drawn: the wind's read-out and vane, and each player's marks.
// Reads settings, players, round.wind*, heightMap; writes extras.marks; uses screen, glyphs.
void DrawReadableScene(Game& game);

// The scene drawn anew on changed ground after the shooter's shot: the wind, the marks of the
// players in play, every landing cross on the new ground, the shooter's number marked and his
// shot read out, and his weapon. Reads settings, players, round.wind*, heightMap; writes extras.marks; uses
// screen, glyphs.
void RedrawReadableScene(Game& game, int shooter);

// Before a player's turn: his last shot read out again (its cross stays until he fires), his
// number marked, the wind shown again over whatever a flight drew across it, and his weapon.
// Reads settings, players, round.wind*, extras.arsenal; writes extras.marks; uses screen, glyphs.
void StartReadableTurn(Game& game, int player);

}  // namespace quadrake
