#pragma once
// A battle of extras mode always ends: one in which nobody is knocked out for a long run of rounds
// (players who cannot reach each other, in a very strong or very weak gravity, would shoot on
// forever) ends drawn, with every player still in play and no winner; so does one whose last players
// one blast knocks out together.

#include "state/game.h"

namespace quadrake {

// Whole rounds in a row, every player in play having had his turn, without a knock-out.
inline constexpr int kQuietRoundsToDraw = 30;

// Counts the rounds of one battle since its last knock-out.
class QuietRounds {
public:
    // At the start of the battle, with the number of players in play.
    explicit QuietRounds(int playersInPlay) : playersInPlay_(playersInPlay) {}
    // At the end of each whole round, with the number of players still in play: true when this
    // round is the kQuietRoundsToDraw-th in a row in which nobody was knocked out.
    bool RoundEndsTheBattle(int playersInPlay);

private:
    int playersInPlay_;
    int quietRounds_ = 0;
};

// Whether the battle just over was drawn: more than one player is still in play, or none is (the
// last ones knocked out by one blast).
// Reads settings.numPlayers, players.state.
bool BattleDrawn(const Game& game);

// The results' box of the winner for a drawn battle: "BATTLE DRAWN" in it and, under the box,
// how the battle came to be drawn. Reads settings.numPlayers, players.state, glyphs; uses screen.
void ShowDrawnBattle(Game& game);

}  // namespace quadrake
