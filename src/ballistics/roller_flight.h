#pragma once
// The roller's flight on the screen: it flies as a missile, then rolls downhill along the grid
// from its landing to the first hollow, where it bursts.

#include "ballistics/flight_path.h"
#include "state/game.h"
#include "state/weapons.h"

namespace quadrake {

// The current player's roller along path: its flight drawn as a missile's; from its landing the
// head rolls on the ground to the nearest node and then node by node along RollerPath
// (ballistics/roller.h), drawn at kRollSteps points between two nodes; in the hollow, on its
// node, the read-out, the blast and the roller's mark. Reads and writes what FlyMissile does.
void FlyRoller(Game& game, const Weapon& weapon, const FlightPath& path);

// The head is drawn this many times on its way from one node to the next.
inline constexpr int kRollSteps = 4;

}  // namespace quadrake
