#pragma once
// The dialog loop of the menu screens: which rectangle the mouse is in, and the wait for a choice.

#include <string>

#include "state/game.h"

namespace quadrake {

inline constexpr float EscapeResult = 0;
inline constexpr float TKeyResult = 999;

// The highest id whose rectangle holds pixel row y, column x; 0 when none does.
// Reads buttons, ButtonCount.
int HitTestButtons(const Game& game, int y, int x);

// How RunDialog answers a press, by the game's mode numbers.
enum class DialogMode {
    Buttons = 0,   // the results screen: an id is chosen by a press and a release on it
    MenuTabs = 2,  // the main menu: ids 1 to 6 are its tabs, and those marked so (ButtonTable::tab), chosen
                   // as soon as they are pressed
};

// Told at each poll which id the held button is over, it answers whether that id is chosen again
// now although the button is still down; told 0 when the button is up, it answers whether the
// hold that ended was chosen so already, and its release then chooses nothing. A variant makes
// the menus' step arrows repeat with it.
using HeldButton = bool (*)(Game& game, int heldId);

// Given each key typed while no button is held, before the dialog reads it, it answers whether it
// took the key: a variant's text field types with it.
using TypedKey = bool (*)(Game& game, const std::string& key);

// Waits for a chosen id, Esc (EscapeResult) or T (TKeyResult); a pressed button looks sunken
// while it is held. enterId, when not 0, is the id Enter chooses (a variant's: START in the menu,
// OK on the results); the classic game ignores Enter. Keys that typed takes are nothing more to
// the dialog. Reads buttons, ButtonCount; uses screen, input.
float RunDialog(Game& game, DialogMode mode, HeldButton held = nullptr, int enterId = 0,
                TypedKey typed = nullptr);

}  // namespace quadrake
