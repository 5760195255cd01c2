#pragma once
// The battle: the scene, then the players' turns, hits and scores until one player is left.

#include "game/variant.h"
#include "state/game.h"

namespace quadrake {

// Asks the variant for each player's seat, draws the scene and runs the turns, each by its seat,
// until one player is left or the variant ends the battle after a round (true), or until the
// players leave the battle (false, at once, also when they leave during a seat's shot).
// Reads settings.numPlayers, .missileColour, .gravity, .gravitySign, .trace, players.pos*,
// heightMap, round.wind*; writes viewWindow, markerBlocks, round.currentPlayer, .missileLost,
// .nearestPlayer, .impactDistance, .roundOver, players.elevation, .rotation, .power, .score,
// .state, aim, aimBlock, missile, missileBlock, and what the seats and the variant write. A shot
// of a weapon that marks the ground writes heightMap and players.posZ and draws the scene anew.
// Uses screen, input, services.
bool PlayRound(Game& game, Variant& variant);

// After a shot's marks changed the ground: every player stands on it (sinks into a crater, rises
// on a mound) and the scene is drawn anew, the players in play on their blocks of bare terrain.
// Reads settings.numPlayers, players.posX, .posY, .state, heightMap; writes players.posZ,
// markerBlocks; uses screen.
void RedrawScene(Game& game);

}  // namespace quadrake
