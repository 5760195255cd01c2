#include "aiming/aim_line.h"

#include "view3d/projection.h"

namespace quadrake {

namespace {

constexpr float kAimLineColour = 13;

// The player's position on the screen, in view-window units.
ScreenPoint ScreenPlace(const Game& game, int player) {
    const auto p = static_cast<std::size_t>(player);
    const PlayerTable& players = game.players;
    return ProjectPoint(players.posX[p], players.posY[p], players.posZ[p]);
}

}  // namespace

void SaveAimBlock(Game& game, int player) {
    const ScreenPoint s = ScreenPlace(game, player);
    game.screen.SaveBlock(s.x - 1.5f, s.y - 1, s.x + 1.5f, s.y + 1.5f, game.aimBlock);
}

void RestoreAimBlock(Game& game, int player) {
    const ScreenPoint s = ScreenPlace(game, player);
    game.screen.RestoreBlock(s.x - 1.5f, s.y - 1, game.aimBlock);
}

void ShowAimLine(Game& game, int player, float elevation, float rotation) {
    const auto p = static_cast<std::size_t>(player);
    const PlayerTable& players = game.players;
    // The unit vector of the launch direction; its end lies on the dome of radius 1.
    const float dx = CosDeg(elevation) * CosDeg(rotation);
    const float dy = CosDeg(elevation) * SinDeg(rotation);
    const float dz = SinDeg(elevation);
    RestoreAimBlock(game, player);
    DrawLine3D(game, players.posX[p], players.posY[p], players.posZ[p], players.posX[p] + dx,
               players.posY[p] + dy, players.posZ[p] + dz, kAimLineColour);
}

}  // namespace quadrake
