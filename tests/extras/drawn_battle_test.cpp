// A battle of extras mode that nobody wins: the rounds without a knock-out that draw it, its
// results screen, and how a match counts it.

#include "extras/drawn_battle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extras/extras_machine.h"
#include "extras/match.h"
#include "game/results.h"
#include "support/golden.h"
#include "support/menu_session.h"
#include "ui/font.h"

namespace quadrake::testing {
namespace {

// The players in play at the start and at the end of each round, and the round that draws the
// battle (0: none of them).
struct RoundsCase {
    const char* name;
    int atStart;
    std::vector<int> afterRounds;
    int drawnAfter;
};

std::vector<int> Repeated(int value, int count) {
    return std::vector<int>(static_cast<std::size_t>(count), value);
}

std::vector<int> Then(std::vector<int> first, const std::vector<int>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST(QuietRoundsTest, ThirtyRoundsInARowWithoutAKnockOutDrawTheBattle) {
    const std::vector<RoundsCase> cases{
        {"two players who never hit", 2, Repeated(2, 40), 30},
        {"one round short", 2, Repeated(2, 29), 0},
        {"a knock-out in round 10 starts the count again", 4, Then(Repeated(4, 9), Repeated(3, 40)), 40},
        {"a knock-out in round 29", 3, Then(Repeated(3, 28), Repeated(2, 31)), 59},
        {"knock-outs every 20 rounds", 4, Then(Repeated(4, 20), Then(Repeated(3, 20), Repeated(2, 29))), 0},
    };
    for (const RoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        QuietRounds quiet(c.atStart);
        int drawnAfter = 0;
        for (std::size_t round = 0; round < c.afterRounds.size() && drawnAfter == 0; ++round)
            if (quiet.RoundEndsTheBattle(c.afterRounds[round])) drawnAfter = static_cast<int>(round) + 1;
        EXPECT_EQ(drawnAfter, c.drawnAfter);
    }
}

// The players' states at the end of a battle of three, players 1 to 3; player 4 plays no part.
TEST(DrawnBattleTest, ABattleIsDrawnWhenMoreThanOnePlayerOrNoneIsStillInPlay) {
    struct Case {
        std::array<float, 3> states;
        bool drawn;
    };
    const std::vector<Case> cases{
        {{InPlay, KnockedOut, KnockedOut}, false},    {{KnockedOut, KnockedOut, InPlay}, false},
        {{InPlay, KnockedOut, InPlay}, true},         {{InPlay, InPlay, InPlay}, true},
        {{KnockedOut, KnockedOut, KnockedOut}, true},
    };
    for (const Case& c : cases) {
        Machine machine(0);
        Game game(machine);
        game.settings.numPlayers = 3;
        game.players.state = {0, c.states[0], c.states[1], c.states[2], InPlay};
        EXPECT_EQ(BattleDrawn(game), c.drawn) << c.states[0] << " " << c.states[1] << " " << c.states[2];
    }
}

TEST(DrawnBattleTest, AMatchCountsADrawnBattleWonByNobodyWithItsPoints) {
    Machine machine(0);
    Game game(machine);
    game.settings.numPlayers = 3;
    game.extras.matchLength = 3;
    StartMatch(game);
    game.players.score = {0, 1, 0, 0, 0};
    game.players.state = {0, InPlay, KnockedOut, InPlay, KnockedOut};
    RecordBattle(game);
    game.players.score = {0, 0, 1, 0, 0};
    game.players.state = {0, KnockedOut, InPlay, KnockedOut, KnockedOut};
    RecordBattle(game);
    const MatchRecord& match = game.extras.match;
    EXPECT_EQ(match.battlesPlayed, 2);
    EXPECT_EQ(match.battlesWon, (std::array<int, 5>{0, 0, 1, 0, 0}));
    EXPECT_EQ(match.totalScore, (std::array<int, 5>{0, 1, 1, 0, 0}));
}

// At the results: no winner's name, the battle drawn and why. Two players still in play after
// quiet rounds, or none when one blast under DAMAGE knocked out the last two together.
TEST(DrawnBattleTest, TheResultsOfADrawnBattleSayItWasDrawnAndWhy) {
    struct Case {
        const char* golden;
        PerPlayer score;
        PerPlayer state;
    };
    const std::vector<Case> cases{
        {"extras/results_drawn", {0, 0, 0, 0, 0}, {0, InPlay, InPlay, 0, 0}},
        {"extras/results_all_knocked_out", {0, 1, 0, 0, 0}, {0, KnockedOut, KnockedOut, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        ExtrasMachine m("wait 100\n");
        Game& game = m.game;
        game.programDir = BuiltProgramDir();
        ReadFontFile(game, "quadrake.fod");
        game.settings.numPlayers = 2;
        game.players.score = c.score;
        game.players.state = c.state;
        EXPECT_THROW(ShowResults(game, m.variant), ProgramEnd) << "the results wait for OK";
        ExpectScreenMatchesGolden(game.screen, c.golden);
    }
}

}  // namespace
}  // namespace quadrake::testing
