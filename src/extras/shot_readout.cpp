/*
 * Turns the outcome of a shot into a cross on the ground and two rows of text, both kept for each
 * player in extras.marks. ReadShot makes and stores them after a flight, and ShowLastReadOut
 * prints the stored texts again without working them out anew. Each cross keeps the pixels it
 * covers, so that ClearLandingCross can put them back. After the scene is redrawn,
 * DrawLandingCrosses starts from the stored landing points, since the old pixels no longer fit.
 */
#include "extras/shot_readout.h"

#include <vector>

#include "extras/arsenal.h"
#include "extras/player_marks.h"
#include "extras/screen_pixels.h"
#include "machine/number_format.h"
#include "view3d/projection.h"

namespace quadrake {

namespace {

// Rows 5 and 6 are filled to this width, so that a shorter text erases a longer earlier one.
constexpr std::size_t kReadoutWidth = 32;
// The cross's arms reach this many pixels from the landing; its block one more.
constexpr int kArm = 3;

std::string PlayerName(int player) { return "PLAYER " + std::to_string(player); }

std::string KnockOutOf(int victim, int shooter) {
    if (victim == shooter) return PlayerName(victim) + " KNOCKED HIMSELF OUT";
    return PlayerName(victim) + " KNOCKED OUT BY " + PlayerName(shooter);
}

// The resize pads a short text and cuts a long one. "PLAYER 2 KNOCKED OUT BY PLAYER 1" fills the
// 32 cells exactly, so a longer wording would lose its end.
void ReadoutRow(Screen& screen, int row, std::string text) {
    text.resize(kReadoutWidth, ' ');
    screen.SetTextCursor(row, 1);
    screen.PrintText(text, true);
}

// The cross of the player's landing at (x, y), on the ground there.
void DrawLandingCross(Game& game, int shooter, float x, float y) {
    // The height is looked up at each drawing, so a cross follows ground that has changed since
    // the landing.
    const PixelPoint at = ViewPixel(game, ProjectPoint(x, y, HeightAt(game, x, y)));
    BattleMarks& marks = game.extras.marks;
    const auto p = static_cast<std::size_t>(shooter);
    marks.crossX[p] = x;
    marks.crossY[p] = y;
    const int colour = ToInt(MarkColour(game.settings.missileColour[p]));
    InScreenPixels(game, [&] {
        Screen& screen = game.screen;
        const float left = static_cast<float>(at.x - kArm - 1);
        const float top = static_cast<float>(at.y - kArm - 1);
        // The block must be saved before the lines are drawn, or restoring it would bring the
        // cross back. For a landing at pixel 100 the arms run from 97 to 103 and the block from 96
        // to 104.
        screen.SaveBlock(left, top, static_cast<float>(at.x + kArm + 1), static_cast<float>(at.y + kArm + 1),
                         marks.crossBlocks[p]);
        // From here x and y are pixels and hide the landing's coordinates of the same names.
        const float x = static_cast<float>(at.x);
        const float y = static_cast<float>(at.y);
        screen.DrawLine(x - kArm, y - kArm, x + kArm, y + kArm, colour);
        screen.DrawLine(x - kArm, y + kArm, x + kArm, y - kArm, colour);
    });
    marks.crossCornerX[p] = at.x - kArm - 1;
    marks.crossCornerY[p] = at.y - kArm - 1;
    marks.crossShown[p] = true;
}

}  // namespace

std::string NearestText(const Game& game, int shooter) {
    const Weapon& weapon = ChosenWeapon(game, shooter);
    // The missile's shot reads as it always has; another weapon's names the weapon.
    const bool missile = &weapon == &kMissile;
    if (game.round.missileLost == Yes)
        return missile ? "SHOT LEFT THE GRID" : std::string(weapon.name) + " LEFT THE GRID";
    const std::string nearest = missile ? "NEAREST: " : std::string(weapon.name) + " NEAR ";
    return nearest + PlayerName(ToInt(game.round.nearestPlayer)) + " " +
           FormatNumber(game.round.impactDistance);
}

// The nearest player is taken as the victim, so hit must come from the test made on this same
// landing.
std::string KnockOutText(const Game& game, int shooter, bool hit) {
    if (!hit) return "";
    return KnockOutOf(ToInt(game.round.nearestPlayer), shooter);
}

std::string DamageText(const Game& game, int shooter) {
    if (game.round.missileLost == Yes) return "";
    const ExtrasState& extras = game.extras;
    std::vector<int> struck;
    // Only players this blast hurt are listed; one with no health left but no damage now is passed
    // over.
    for (int player = 1; player <= ToInt(game.settings.numPlayers); ++player)
        if (extras.lastDamage[static_cast<std::size_t>(player)] > 0) struck.push_back(player);
    if (struck.empty()) return "NO DAMAGE";
    const auto health = [&extras](int player) { return extras.health[static_cast<std::size_t>(player)]; };
    const auto damage = [&extras](int player) {
        return std::to_string(extras.lastDamage[static_cast<std::size_t>(player)]);
    };
    if (struck.size() == 1) {
        const int victim = struck.front();
        if (health(victim) == 0) return KnockOutOf(victim, shooter);
        return "DAMAGE " + damage(victim) + " TO " + PlayerName(victim);
    }
    // Several struck at once: each by number, with his damage or OUT, in at most 30 cells.
    std::string text = "DAMAGE";
    for (const int player : struck) {
        text += ' ';
        text += std::to_string(player);
        text += ':';
        text += health(player) == 0 ? "OUT" : damage(player);
    }
    return text;
}

void ClearLandingCross(Game& game, int player) {
    BattleMarks& marks = game.extras.marks;
    const auto p = static_cast<std::size_t>(player);
    // A second call, or one before any landing, does nothing, so an outdated block is never put
    // back.
    if (!marks.crossShown[p]) return;
    InScreenPixels(game, [&] {
        game.screen.RestoreBlock(static_cast<float>(marks.crossCornerX[p]),
                                 static_cast<float>(marks.crossCornerY[p]), marks.crossBlocks[p]);
    });
    marks.crossShown[p] = false;
}

void ReadShot(Game& game, int shooter, bool hit) {
    // A shot off the grid has no landing to mark, but its texts are still stored and shown.
    if (game.round.missileLost != Yes)
        DrawLandingCross(game, shooter, game.missile.position[1], game.missile.position[2]);
    auto& readOut = game.extras.marks.readOuts[static_cast<std::size_t>(shooter)];
    // The texts are stored as they read now, so a later change of weapon doesn't alter them.
    readOut = {NearestText(game, shooter),
               game.extras.damage ? DamageText(game, shooter) : KnockOutText(game, shooter, hit)};
    ShowLastReadOut(game, shooter);
}

void DrawLandingCrosses(Game& game) {
    BattleMarks& marks = game.extras.marks;
    for (int p = 1; p <= MaxPlayers; ++p) {
        const auto i = static_cast<std::size_t>(p);
        // Drawing also saves the pixels of the new scene, replacing a block that still shows the
        // old ground.
        if (marks.crossShown[i]) DrawLandingCross(game, p, marks.crossX[i], marks.crossY[i]);
    }
}

void ShowLastReadOut(Game& game, int player) {
    const auto& readOut = game.extras.marks.readOuts[static_cast<std::size_t>(player)];
    // NearestText never gives an empty text, so an empty first row means no shot yet. The second
    // may well be empty and is still printed, as blanks that erase the row.
    if (readOut[0].empty()) return;
    ReadoutRow(game.screen, 5, readOut[0]);
    ReadoutRow(game.screen, 6, readOut[1]);
}

}  // namespace quadrake
