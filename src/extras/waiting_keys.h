#pragma once
// Keys typed before a menu screen showed are not answers to it: in extras mode Enter chooses on
// these screens, and the key repeats of an Enter held for the last shot of a battle would
// otherwise pass the results unseen.

#include "state/game.h"

namespace quadrake {

// Forgets every key waiting in the queue. Uses input.
void ForgetWaitingKeys(Game& game);

}  // namespace quadrake
