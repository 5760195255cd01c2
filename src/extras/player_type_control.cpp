#include "extras/player_type_control.h"

#include <array>
#include <string>

#include "extras/player_kinds.h"
#include "ui/buttons.h"

namespace quadrake {

namespace {

// The switch: the four names in a row, divided by dark grey slashes as the geology page divides
// ON and OFF.
constexpr int kSwitchY = 115;
constexpr std::array<int, 4> kKindX{140, 180, 215, 250};
constexpr std::array<int, 3> kSlashX{170, 205, 240};
constexpr int kSlashColour = 8;
constexpr int kFirstKindId = 21;

// The list of every player's type, "1 HUMAN", in the two columns of the colour slots above.
struct ListPlace {
    int x;
    int y;
};
constexpr std::array<ListPlace, MaxPlayers + 1> kList{{{}, {140, 128}, {200, 128}, {140, 137}, {200, 137}}};

float TypeOf(const Game& game, int player) {
    return game.settings.playerType[static_cast<std::size_t>(player)];
}

std::string ListEntry(const Game& game, int player) {
    return std::to_string(player) + " " + std::string(KindName(TypeOf(game, player)));
}

// As the player labels: the selected player yellow, players not taking part dark grey.
int ListColour(const Game& game, int player) {
    if (static_cast<float>(player) == game.settings.selectedPlayer) return kChosenColour;
    if (static_cast<float>(player) > game.settings.numPlayers) return 8;
    return kUnchosenColour;
}

void DrawListEntry(Game& game, int player, int colour) {
    const ListPlace& place = kList[static_cast<std::size_t>(player)];
    DrawPageText(game, ListEntry(game, player), place.x, place.y, colour);
}

}  // namespace

void PlayerTypeControl(Game& game) {
    DrawPageText(game, "PLAYER TYPE:", kLabelX, 105, kLabelColour);
    for (std::size_t i = 0; i < kPlayerKinds.size(); ++i) {
        const int x = kKindX[i];
        const int width = 5 * static_cast<int>(kPlayerKinds[i].name.size());
        RegisterHitArea(game, x - 1, kSwitchY - 1, x + width - 1, kSwitchY + 5,
                        kFirstKindId + static_cast<int>(i));
    }
    for (const int x : kSlashX) DrawPageText(game, "/", x, kSwitchY, kSlashColour);
    ShowPlayerTypes(game);
}

void ShowPlayerTypes(Game& game) {
    const float selected = TypeOf(game, ToInt(game.settings.selectedPlayer));
    for (std::size_t i = 0; i < kPlayerKinds.size(); ++i) {
        const int colour = kPlayerKinds[i].type == selected ? kChosenColour : kUnchosenColour;
        DrawPageText(game, kPlayerKinds[i].name, kKindX[i], kSwitchY, colour);
    }
    for (int player = 1; player <= MaxPlayers; ++player)
        DrawListEntry(game, player, ListColour(game, player));
}

PageOutcome PlayerTypeClick(Game& game, int id) {
    const int kind = id - kFirstKindId;
    if (kind < 0 || kind >= static_cast<int>(kPlayerKinds.size())) return PageOutcome::NotHandled;
    const int player = ToInt(game.settings.selectedPlayer);
    float& type = game.settings.playerType[static_cast<std::size_t>(player)];
    const float chosen = kPlayerKinds[static_cast<std::size_t>(kind)].type;
    if (type == chosen) return PageOutcome::Handled;
    // The old entry drawn again in the panel's colour takes exactly its pixels off the panel.
    DrawListEntry(game, player, kPanelColour);
    type = chosen;
    ShowPlayerTypes(game);
    return PageOutcome::Handled;
}

}  // namespace quadrake
