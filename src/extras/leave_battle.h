#pragma once
// The question Esc asks in a battle of extras mode: leave it for the main menu, or go on.

#include "state/game.h"

namespace quadrake {

// Asks "LEAVE THE BATTLE? Y/N" in a framed box in the middle of the battle screen and waits for
// the answer. Y sets extras.leavingBattle and returns true; N or Esc puts the scene back as it
// was and returns false. Other keys are dropped. Reads viewWindow; writes extras.leavingBattle.
// Uses screen, input.
bool AskLeaveBattle(Game& game);

}  // namespace quadrake
