#pragma once
// The battle: the scene, then the players' turns, hits and scores until one player is left.

#include "state/game.h"

namespace quadrake {

// Draws the scene and runs the turns until one player is left.
// Reads settings.numPlayers, .playerType, .missileColour, .gravity, .gravitySign, .trace,
// players.pos*, heightMap, round.wind*; writes viewWindow, markerBlocks, round.currentPlayer,
// .missileLost, .nearestPlayer, .impactDistance, .roundOver, players.elevation, .rotation,
// .power, .score, .state, aim, aimBlock, missile, missileBlock, extras.leavingBattle (a battle
// left with Esc ends at once; left during a computer's turn, it ends by BattleLeft). In extras
// mode a battle also ends, drawn, after rounds without a knock-out (extras/drawn_battle.h).
// Uses screen, input, services.
void PlayRound(Game& game);

}  // namespace quadrake
