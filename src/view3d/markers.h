#pragma once
// The players on the battlefield: the bare terrain saved around each, the markers and the domes.

#include "state/game.h"

namespace quadrake {

// Saves the terrain around each player before any marker is drawn; a hit puts it back.
// Reads settings.numPlayers, players.pos*; writes markerBlocks; uses screen.
void SaveMarkerBlocks(Game& game);
// Puts back the bare terrain saved around one player: his marker and dome, and whatever was drawn
// over them, leave the screen. Reads players.pos* of that player, markerBlocks; uses screen.
void TakeMarkerOff(Game& game, int player);
// A solid white block of dots standing on the node of each player in play.
// Reads settings.numPlayers, players.posX, .posY, .state, heightMap; uses screen.
void DrawMarkers(Game& game);
// One player's block of dots in the given colour (extras mode: the player's own colour).
// Reads players.posX, .posY of that player, heightMap; uses screen.
void DrawMarker(Game& game, int player, float colour);
// The dotted hemisphere of the missile's reach around one player.
// Reads players.pos* of that player; uses screen.
void DrawDome(Game& game, int player);
// The same hemisphere in one colour (extras mode: the player's own colour).
// Reads players.pos* of that player; uses screen.
void DrawDomeInColour(Game& game, int player, float colour);

}  // namespace quadrake
