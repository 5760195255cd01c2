#pragma once

#include "state/game.h"

namespace quadrake {

inline constexpr float EscapeResult = 0;
inline constexpr float TKeyResult = 999;

int HitTestButtons(const Game& game, int y, int x);
// How RunDialog answers a press, by the game's mode numbers.
enum class DialogMode {
    Buttons = 0,   // the results screen: an id is chosen by a press and a release on it
    MenuTabs = 2,  // the main menu: ids 1 to 6 are its tabs, chosen as soon as they are pressed
};

float RunDialog(Game& game, DialogMode mode);

}  // namespace quadrake
