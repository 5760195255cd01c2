#include "extras/player_marks.h"

#include <string>

#include "extras/screen_pixels.h"
#include "ui/font.h"
#include "view3d/markers.h"
#include "view3d/projection.h"

namespace quadrake {

namespace {

constexpr float kDarkGrey = 8;
constexpr float kLightGrey = 7;
constexpr int kBoxColour = 15;
// The number stands this high above the player's node, clear of the dome of radius 1.
constexpr float kLabelHeight = 1.6f;
// Pixels around the number's foot: the digit is 4 wide and 7 high, the box one pixel outside it
// and the saved block one more.
constexpr int kBoxLeft = -4, kBoxRight = 4, kBoxTop = -10, kBoxBottom = 1;

PixelPoint LabelFoot(const Game& game, int player) {
    return ViewPixel(game, ProjectPoint(game.players.posX[player], game.players.posY[player],
                                        game.players.posZ[player] + kLabelHeight));
}

void DrawLabel(Game& game, int player, bool marked) {
    const PixelPoint foot = LabelFoot(game, player);
    BattleMarks& marks = game.extras.marks;
    InScreenPixels(game, [&] {
        game.screen.RestoreBlock(static_cast<float>(foot.x + kBoxLeft - 1),
                                 static_cast<float>(foot.y + kBoxTop - 1),
                                 marks.labelBlocks[static_cast<std::size_t>(player)]);
        const int colour = ToInt(MarkColour(game.settings.missileColour[static_cast<std::size_t>(player)]));
        DrawFontText(game, std::to_string(player), foot.x - 2, foot.y - 8, colour, TextStyle::Plain);
        if (marked)
            game.screen.DrawBox(static_cast<float>(foot.x + kBoxLeft), static_cast<float>(foot.y + kBoxTop),
                                static_cast<float>(foot.x + kBoxRight),
                                static_cast<float>(foot.y + kBoxBottom), kBoxColour);
    });
}

}  // namespace

float MarkColour(float missileColour) { return missileColour == kDarkGrey ? kLightGrey : missileColour; }

void DrawPlayerMarks(Game& game) {
    const int numPlayers = ToInt(game.settings.numPlayers);
    for (int p = 1; p <= numPlayers; ++p) {
        if (game.players.state[static_cast<std::size_t>(p)] == KnockedOut) continue;
        const float colour = MarkColour(game.settings.missileColour[static_cast<std::size_t>(p)]);
        DrawMarker(game, p, colour);
        DrawDomeInColour(game, p, colour);
    }
    BattleMarks& marks = game.extras.marks;
    for (int p = 1; p <= numPlayers; ++p) {
        const PixelPoint foot = LabelFoot(game, p);
        InScreenPixels(game, [&] {
            game.screen.SaveBlock(
                static_cast<float>(foot.x + kBoxLeft - 1), static_cast<float>(foot.y + kBoxTop - 1),
                static_cast<float>(foot.x + kBoxRight + 1), static_cast<float>(foot.y + kBoxBottom + 1),
                marks.labelBlocks[static_cast<std::size_t>(p)]);
        });
    }
    for (int p = 1; p <= numPlayers; ++p) {
        if (game.players.state[static_cast<std::size_t>(p)] != KnockedOut) DrawLabel(game, p, false);
    }
    marks.markedPlayer = 0;
}

void MarkPlayerToMove(Game& game, int player) {
    BattleMarks& marks = game.extras.marks;
    const int before = marks.markedPlayer;
    if (before != 0 && before != player && game.players.state[static_cast<std::size_t>(before)] != KnockedOut)
        DrawLabel(game, before, false);
    DrawLabel(game, player, true);
    marks.markedPlayer = player;
}

}  // namespace quadrake
