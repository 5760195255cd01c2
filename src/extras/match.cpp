/*
 * Keeps a match's table in extras.match: zeroed at the start, added to after each battle, then
 * asked whether another battle follows and who leads. RecordBattle has to run once for each
 * battle, while that battle's scores and player states still stand.
 */
#include "extras/match.h"

#include "extras/drawn_battle.h"

namespace quadrake {

void StartMatch(Game& game) {
    game.extras.match = MatchRecord{};
    game.extras.money.fill(0);
}

void RecordBattle(Game& game) {
    MatchRecord& match = game.extras.match;
    match.battlesPlayed += 1;
    // A drawn battle is won by nobody; its points count as any battle's.
    const bool drawn = BattleDrawn(game);
    for (int player = 1; player <= ToInt(game.settings.numPlayers); ++player) {
        const auto index = static_cast<std::size_t>(player);
        match.totalScore[index] += ToInt(game.players.score[index]);
        if (!drawn && game.players.state[index] == InPlay) match.battlesWon[index] += 1;
    }
}

bool MatchGoesOn(const Game& game) { return game.extras.match.battlesPlayed < game.extras.matchLength; }

std::vector<int> MatchWinners(const Game& game) {
    const MatchRecord& match = game.extras.match;
    std::vector<int> winners;
    for (int player = 1; player <= ToInt(game.settings.numPlayers); ++player) {
        const auto index = static_cast<std::size_t>(player);
        // The first winner stands for the whole list, as players are kept together only while
        // level on both counts. With 2 battles and 300 points against 2 and 250, won is 0 and
        // scored 50, so the list starts again.
        if (!winners.empty()) {
            const auto best = static_cast<std::size_t>(winners.front());
            const int won = match.battlesWon[index] - match.battlesWon[best];
            const int scored = match.totalScore[index] - match.totalScore[best];
            if (won < 0 || (won == 0 && scored < 0)) continue;
            if (won > 0 || scored > 0) winners.clear();
        }
        winners.push_back(player);
    }
    return winners;
}

}  // namespace quadrake
