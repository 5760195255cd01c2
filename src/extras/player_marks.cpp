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

// The health stands a space to the right of the box, as tall as the number; its block holds three
// digits.
constexpr int kHealthLeft = 7, kHealthRight = 22, kHealthTop = -9, kHealthBottom = -1;

// Saving and restoring both start from this pixel, so a block returns to its own place only while
// the player's node and the view window stay unchanged.
PixelPoint LabelFoot(const Game& game, int player) {
    return ViewPixel(game, ProjectPoint(game.players.posX[player], game.players.posY[player],
                                        game.players.posZ[player] + kLabelHeight));
}

int ColourOf(const Game& game, int player) {
    return ToInt(MarkColour(game.settings.missileColour[static_cast<std::size_t>(player)]));
}

void DrawLabel(Game& game, int player, bool marked) {
    const PixelPoint foot = LabelFoot(game, player);
    BattleMarks& marks = game.extras.marks;
    InScreenPixels(game, [&] {
        game.screen.RestoreBlock(static_cast<float>(foot.x + kBoxLeft - 1),
                                 static_cast<float>(foot.y + kBoxTop - 1),
                                 marks.labelBlocks[static_cast<std::size_t>(player)]);
        DrawFontText(game, std::to_string(player), foot.x - 2, foot.y - 8, ColourOf(game, player),
                     TextStyle::Plain);
        if (marked)
            game.screen.DrawBox(static_cast<float>(foot.x + kBoxLeft), static_cast<float>(foot.y + kBoxTop),
                                static_cast<float>(foot.x + kBoxRight),
                                static_cast<float>(foot.y + kBoxBottom), kBoxColour);
    });
}

// The health of a player in play is drawn over what was behind it at the battle's start; a player
// without health left has none drawn.
void ShowHealth(Game& game, int player) {
    const auto p = static_cast<std::size_t>(player);
    const PixelPoint foot = LabelFoot(game, player);
    InScreenPixels(game, [&] {
        game.screen.RestoreBlock(static_cast<float>(foot.x + kHealthLeft),
                                 static_cast<float>(foot.y + kHealthTop), game.extras.marks.healthBlocks[p]);
        if (game.players.state[p] == InPlay && game.extras.health[p] > 0)
            DrawFontText(game, std::to_string(game.extras.health[p]), foot.x + kHealthLeft + 1, foot.y - 8,
                         ColourOf(game, player), TextStyle::Plain);
    });
}

void SaveHealthBlock(Game& game, int player) {
    const PixelPoint foot = LabelFoot(game, player);
    InScreenPixels(game, [&] {
        game.screen.SaveBlock(
            static_cast<float>(foot.x + kHealthLeft), static_cast<float>(foot.y + kHealthTop),
            static_cast<float>(foot.x + kHealthRight), static_cast<float>(foot.y + kHealthBottom),
            game.extras.marks.healthBlocks[static_cast<std::size_t>(player)]);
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
    if (!game.extras.damage) return;
    for (int p = 1; p <= numPlayers; ++p) SaveHealthBlock(game, p);
    for (int p = 1; p <= numPlayers; ++p) ShowHealth(game, p);
}

void ShowBlastOnPlayers(Game& game, const std::vector<int>& knockedOut, bool nearestTakenOff) {
    // Off the screen first, so that no later drawing of another player comes back from a block.
    for (const int player : knockedOut) {
        ShowHealth(game, player);
        TakeMarkerOff(game, player);
    }
    const int nearest = ToInt(game.round.nearestPlayer);
    for (int player = 1; player <= ToInt(game.settings.numPlayers); ++player) {
        const auto p = static_cast<std::size_t>(player);
        if (game.players.state[p] != InPlay || game.extras.health[p] == 0) continue;
        if (player == nearest && nearestTakenOff) {
            const float colour = MarkColour(game.settings.missileColour[p]);
            DrawMarker(game, player, colour);
            DrawDomeInColour(game, player, colour);
            DrawLabel(game, player, game.extras.marks.markedPlayer == player);
        }
        ShowHealth(game, player);
    }
}

void MarkPlayerToMove(Game& game, int player) {
    BattleMarks& marks = game.extras.marks;
    const int before = marks.markedPlayer;
    // A knocked-out player's number is not redrawn, because that would put back scenery saved
    // while he still stood.
    if (before != 0 && before != player && game.players.state[static_cast<std::size_t>(before)] != KnockedOut)
        DrawLabel(game, before, false);
    DrawLabel(game, player, true);
    marks.markedPlayer = player;
}

}  // namespace quadrake
