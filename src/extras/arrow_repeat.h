#pragma once
// The menus' step arrows held down in extras mode: after a short delay the arrow steps again and
// again, timed on the game clock, until the button comes up or the mouse leaves the arrow.

#include "state/game.h"

namespace quadrake {

// Seconds a held arrow waits before its first repeated step, then between steps.
inline constexpr float kArrowRepeatDelay = 0.4f;
inline constexpr float kArrowRepeatInterval = 0.05f;

// The dialog's question at each poll while the button is held over heldId (0: no button held):
// true when the arrow steps now. Told 0, it answers whether the hold that ended has stepped, so
// that its release makes no further step. Ids that are no step arrow never repeat.
// Reads buttons.stepArrow; writes extras.arrowHold. Uses services (the clock).
bool RepeatHeldArrow(Game& game, int heldId);

}  // namespace quadrake
