#include "extras/drawn_battle.h"

#include <string>

#include "ui/font.h"

namespace quadrake {

namespace {

// The box of the winner spans x 190 to 250 with its two lines at y 55 and 70; the reason stands
// between the box and OK, each line centred on the box. The font's letters are 5 pixels apart.
constexpr int kBoxCentreX = 220;
constexpr int kTitleY = 55;
constexpr int kSecondLineY = 70;
constexpr int kReasonY = 94;
constexpr int kLetterWidth = 5;
constexpr int kTextColour = 15;

void DrawCentred(Game& game, const std::string& text, int y) {
    const int x = kBoxCentreX - kLetterWidth * static_cast<int>(text.size()) / 2;
    DrawFontText(game, text, x, y, kTextColour, TextStyle::Shadow);
}

}  // namespace

bool QuietRounds::RoundEndsTheBattle(int playersInPlay) {
    quietRounds_ = playersInPlay == playersInPlay_ ? quietRounds_ + 1 : 0;
    playersInPlay_ = playersInPlay;
    return quietRounds_ >= kQuietRoundsToDraw;
}

bool BattleDrawn(const Game& game) { return PlayersInPlay(game) != 1; }

void ShowDrawnBattle(Game& game) {
    DrawCentred(game, "BATTLE", kTitleY);
    DrawCentred(game, "DRAWN", kSecondLineY);
    // Under DAMAGE one blast may knock out the last players together.
    const std::string reason = PlayersInPlay(game) == 0
                                   ? "EVERY PLAYER KNOCKED OUT"
                                   : std::to_string(kQuietRoundsToDraw) + " ROUNDS WITHOUT A KNOCK-OUT";
    DrawCentred(game, reason, kReasonY);
}

}  // namespace quadrake
