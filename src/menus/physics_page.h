#pragma once

#include "state/game.h"
#include "menus/page_conventions.h"

namespace quadrake {

// Page 2: the strength of gravity; the wind is always random.
void PhysicsPage(Game& game);
PageOutcome PhysicsPageClick(Game& game, int id);

}  // namespace quadrake
