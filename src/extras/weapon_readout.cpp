#include "extras/weapon_readout.h"

#include "extras/arsenal.h"

namespace quadrake {

namespace {

constexpr int kWeaponRow = 4;
// Under the wind's rows, filled to column 80 so that a shorter name erases a longer one.
constexpr int kWeaponColumn = 56;
constexpr std::size_t kWeaponField = 25;

}  // namespace

std::string WeaponText(const Game& game, int player) {
    const Weapon& weapon = ChosenWeapon(game, player);
    std::string text = "WEAPON: " + std::string(weapon.name);
    if (&weapon == &kMissile) return text;
    const auto p = static_cast<std::size_t>(player);
    const auto index = static_cast<std::size_t>(game.extras.arsenal.chosen[p]);
    return text + "  " + std::to_string(game.extras.arsenal.stock[p][index]);
}

void ShowWeapon(Game& game, int player) {
    std::string text = WeaponText(game, player);
    text.resize(kWeaponField, ' ');
    game.screen.SetTextCursor(kWeaponRow, kWeaponColumn);
    game.screen.PrintText(text, true);
}

}  // namespace quadrake
