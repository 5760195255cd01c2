/*
 * Draws the match's line and table over a battle's results, or nothing in a match of one battle.
 * The counts come straight from extras.match, so RecordBattle must have counted the battle just
 * over; otherwise the heading and the test for the last battle lag by one. The table grows by a
 * row once the match is over, and MatchWinners is asked only then.
 */
#include "extras/match_results.h"

#include <array>
#include <string>
#include <vector>

#include "extras/match.h"
#include "ui/font.h"
#include "ui/panels.h"

namespace quadrake {

namespace {

// The table lies under the battle's scores, framed and filled as they are, one column a player.
constexpr int kTableLeft = 20;
constexpr int kTableRight = 300;
constexpr int kTableTop = 146;
constexpr int kRowLabelX = 30;
constexpr int kFirstColumnX = 100;
constexpr int kColumnWidth = 50;
constexpr int kNumberIndent = 15;  // a number stands under the middle of "PLAYER 1"
constexpr int kRowHeight = 11;
constexpr int kHeadingRowY = kTableTop + 4;
constexpr int kScreenCentreX = 160;
constexpr int kBattleLineY = 6;
constexpr int kTextColour = 15;
constexpr int kFillColour = 7;

void DrawText(Game& game, const std::string& text, int x, int y, int colour) {
    DrawFontText(game, text, x, y, colour, TextStyle::Shadow);
}

// Player 1's column starts at x = 100 and player 4's at 250, inside the frame that ends at 300.
int ColumnX(int player) { return kFirstColumnX + kColumnWidth * (player - 1); }

// Element 0 of values is skipped because players count from 1, so the five elements hold at most
// four players.
void DrawRow(Game& game, int row, const std::string& label, const std::array<int, 5>& values) {
    const int y = kHeadingRowY + kRowHeight * row;
    DrawText(game, label, kRowLabelX, y, kTextColour);
    for (int player = 1; player <= ToInt(game.settings.numPlayers); ++player)
        DrawText(game, std::to_string(values[static_cast<std::size_t>(player)]),
                 ColumnX(player) + kNumberIndent, y, kTextColour);
}

}  // namespace

void DrawMatchResults(Game& game) {
    const int length = game.extras.matchLength;
    if (length == 1) return;
    const MatchRecord& match = game.extras.match;
    const std::string battle =
        "BATTLE " + std::to_string(match.battlesPlayed) + " OF " + std::to_string(length);
    // Half the text's width is taken off the centre, at 5 pixels a character: "BATTLE 2 OF 3" has
    // 13, so it starts at 160 - 32 = 128.
    DrawText(game, battle, kScreenCentreX - 5 * static_cast<int>(battle.size()) / 2, kBattleLineY,
             kTextColour);

    const bool last = !MatchGoesOn(game);
    const int rows = last ? 4 : 3;
    // The heading is row 0, so the bottom lies at 150 + 11 * 3 = 183 during the match and at 194
    // with the result row.
    const int bottom = kHeadingRowY + kRowHeight * rows;
    RaisedFrame(game, kTableLeft, kTableTop, kTableRight, bottom);
    game.screen.FillBox(kTableLeft + 1, kTableTop + 1, kTableRight - 1, bottom - 1, kFillColour);
    const int numPlayers = ToInt(game.settings.numPlayers);
    DrawText(game, "MATCH:", kRowLabelX, kHeadingRowY, kTextColour);
    for (int player = 1; player <= numPlayers; ++player)
        DrawText(game, "PLAYER " + std::to_string(player), ColumnX(player), kHeadingRowY, kTextColour);
    DrawRow(game, 1, "BATTLES WON:", match.battlesWon);
    DrawRow(game, 2, "TOTAL SCORE:", match.totalScore);
    if (!last) return;

    const std::vector<int> winners = MatchWinners(game);
    const int y = kHeadingRowY + kRowHeight * 3;
    DrawText(game, winners.size() == 1 ? "MATCH WINNER:" : "MATCH DRAWN:", kRowLabelX, y, kTextColour);
    for (const int player : winners)
        DrawText(game, "PLAYER " + std::to_string(player), ColumnX(player), y,
                 ToInt(game.settings.missileColour[static_cast<std::size_t>(player)]));
}

}  // namespace quadrake
