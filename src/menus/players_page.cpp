/*
 * Draws the players page and answers its clicks, with the settings as the only state between the
 * two. PlayersPage draws everything and registers the hit areas, whose ids PlayersPageClick later
 * receives, after the variant has had its turn. A click on a player makes it the selected one, and
 * a palette click then colours that player's missile. Changes are redrawn on the spot: the swatch,
 * the count or the labels, so no click handled here asks for the whole menu again.
 */
#include "menus/players_page.h"

#include <array>

#include "state/setting_ranges.h"
#include "ui/buttons.h"
#include "ui/panels.h"

namespace quadrake {

namespace {

// Where each player's label, colour swatch and hit area lie; the hit area covers both.
struct PlayerSlot {
    int labelX, labelY;
    int frameX1, frameY1, frameX2, frameY2;
    int id;
};

// Indexed by player number, so place 0 is an unused blank. The ids skip from 8 to 17 because the
// palette takes 9 to 16.
constexpr std::array<PlayerSlot, MaxPlayers + 1> kSlots{{
    {},
    {140, 75, 150, 74, 190, 80, 7},
    {200, 75, 210, 74, 250, 80, 8},
    {140, 85, 150, 84, 190, 90, 17},
    {200, 85, 210, 84, 250, 90, 18},
}};

constexpr int kFirstPaletteId = 9;  // palette ids are the colour plus one
constexpr int kLastPaletteId = 16;
constexpr int kMorePlayersId = 19;
constexpr int kFewerPlayersId = 20;

void FillSwatch(Game& game, int player) {
    const PlayerSlot& slot = kSlots[static_cast<std::size_t>(player)];
    // Fills one pixel inside the frame's rectangle (151 to 189 by 75 to 79 for player 1), so a new
    // colour can be put in without drawing the frame again.
    FillPanel(game, slot.frameX1 + 1, slot.frameY1 + 1, slot.frameX2 - 1, slot.frameY2 - 1,
              ToInt(game.settings.missileColour[static_cast<std::size_t>(player)]));
}

Readout PlayerCountReadout(const Game& game) { return {NumberText(game.settings.numPlayers), 200, 95}; }

// The palette: three columns by three rows of 5-pixel cells, colours 8 to 15, the place at the
// bottom right left empty.
void DrawPalette(Game& game) {
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            // This cell would come out as colour 16 with id 17, which is already player 3's.
            if (row == 3 && column == 3) continue;
            const int x1 = 5 * column + 260;
            const int y1 = 5 * row + 70;
            // Colours run down the columns: 8, 9, 10 in the first, 11 to 13 in the second, 14 and
            // 15 in the third. The hit area's id is one more than the colour.
            FillPanel(game, x1, y1, x1 + 4, y1 + 4, 3 * column + row + 4);
            RegisterHitArea(game, x1, y1, x1 + 4, y1 + 4, 3 * column + row + 5);
        }
    }
}

void SelectPlayer(Game& game, MenuVariant& variant, int player) {
    game.settings.selectedPlayer = static_cast<float>(player);
    // All labels are drawn again, as the player selected before must lose the chosen colour.
    PlayerLabels(game, variant);
}

}  // namespace

void PlayerLabels(Game& game, MenuVariant& variant) {
    for (int player = 1; player <= MaxPlayers; ++player) {
        const PlayerSlot& slot = kSlots[static_cast<std::size_t>(player)];
        int colour = kUnchosenColour;
        // Tested first, so the selected player shows as chosen whatever the number of players.
        if (static_cast<float>(player) == game.settings.selectedPlayer) {
            colour = kChosenColour;
        } else if (static_cast<float>(player) > game.settings.numPlayers) {
            colour = 8;  // not taking part
        }
        DrawPageText(game, NumberText(static_cast<float>(player)), slot.labelX, slot.labelY, colour);
    }
    variant.PlayersRelabelled(game);
}

void PlayersPage(Game& game, MenuVariant& variant) {
    DrawPageHeading(game, "PLAYERS");
    DrawPageText(game, "PLAYER MISSILE COLOUR:", kLabelX, 65, kLabelColour);
    PlayerLabels(game, variant);
    for (int player = 1; player <= MaxPlayers; ++player) {
        const PlayerSlot& slot = kSlots[static_cast<std::size_t>(player)];
        RaisedFrame(game, slot.frameX1, slot.frameY1, slot.frameX2, slot.frameY2);
    }
    for (int player = 1; player <= MaxPlayers; ++player) FillSwatch(game, player);
    for (int player = 1; player <= MaxPlayers; ++player) {
        const PlayerSlot& slot = kSlots[static_cast<std::size_t>(player)];
        RegisterHitArea(game, slot.labelX - 1, slot.frameY1 - 1, slot.frameX2 + 1, slot.frameY2 + 1, slot.id);
    }
    DrawPalette(game);

    DrawPageText(game, "PLAYERS:", kLabelX, 95, kLabelColour);
    const Readout count = PlayerCountReadout(game);
    DrawPageText(game, count.text, count.x, count.y, kValueColour);
    StepArrow(game, 215, 95, ArrowDirection::Up, kMorePlayersId);
    StepArrow(game, 225, 95, ArrowDirection::Down, kFewerPlayersId);

    // The classic game has human players only.
    if (variant.DrawPlayerControls(game)) return;
    DrawPageText(game, "UNEDITABLE", kLabelX, 115, kSectionColour);
    DrawPageText(game, "PLAYER TYPE:", kLabelX, 122, kLabelColour);
    DrawPageText(game, "HUMAN", 200, 122, kReadOnlyColour);
}

PageOutcome PlayersPageClick(Game& game, MenuVariant& variant, int id) {
    if (variant.PlayersPageClick(game, id) == PageOutcome::Handled) return PageOutcome::Handled;
    GameSettings& settings = game.settings;
    for (int player = 1; player <= MaxPlayers; ++player) {
        if (id != kSlots[static_cast<std::size_t>(player)].id) continue;
        // Only players taking part can be chosen for the palette.
        if (static_cast<float>(player) <= settings.numPlayers) SelectPlayer(game, variant, player);
        return PageOutcome::Handled;
    }
    if (id >= kFirstPaletteId && id <= kLastPaletteId) {
        const int player = ToInt(settings.selectedPlayer);
        // Undoes the palette's plus one: id 9 stores colour 8, id 16 colour 15.
        settings.missileColour[static_cast<std::size_t>(player)] = static_cast<float>(id - 1);
        FillSwatch(game, player);
        return PageOutcome::Handled;
    }
    if (id == kMorePlayersId) {
        if (settings.numPlayers != MaxPlayers) {
            UpdateValueInPlace(game, PlayerCountReadout, [](GameSettings& s) { s.numPlayers += 1; });
            // The selection stays, but the added player's label must leave the colour of those not
            // taking part.
            PlayerLabels(game, variant);
        }
        return PageOutcome::Handled;
    }
    if (id == kFewerPlayersId) {
        if (settings.numPlayers != kFewestPlayers) {
            UpdateValueInPlace(game, PlayerCountReadout, [](GameSettings& s) { s.numPlayers -= 1; });
            // Keeps the selected player among those taking part: with 4 players and player 4
            // selected, stepping down to 3 selects player 3. It comes before the labels are drawn,
            // so that they show the new choice.
            if (settings.selectedPlayer > settings.numPlayers) settings.selectedPlayer = settings.numPlayers;
            PlayerLabels(game, variant);
        }
        return PageOutcome::Handled;
    }
    return PageOutcome::NotHandled;
}

}  // namespace quadrake
