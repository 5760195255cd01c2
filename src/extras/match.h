#pragma once
// A match of extras mode: battles played one after the other with the menu's settings, each
// battle's winner and points counted into the match's table, and the match's winner read from it.

#include <vector>

#include "state/game.h"

namespace quadrake {

// A match about to begin: nothing counted yet, nobody's money earned. Writes extras.match, .money.
void StartMatch(Game& game);
// Counts the battle just over into the match: one battle more, a battle won for the player left
// in play (for nobody when the battle was drawn), and each player's points of the battle added to
// his total.
// Reads settings.numPlayers, players.score, .state; writes extras.match.
void RecordBattle(Game& game);
// Whether battles of the match are still to come. Reads extras.matchLength, .match.
bool MatchGoesOn(const Game& game);
// The players at the top of the match's table, in their order: most battles won, and between
// players level on battles the highest total score. More than one when they are level on both:
// the match is drawn between them. Reads settings.numPlayers, extras.match.
std::vector<int> MatchWinners(const Game& game);

}  // namespace quadrake
