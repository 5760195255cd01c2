#pragma once
// The cluster's flight on the screen: the shell climbs to the top of its flight, splits there and
// its bomblets fly on together, each bursting and marking the ground where it lands.

#include "ballistics/flight_path.h"
#include "state/game.h"
#include "state/weapons.h"

namespace quadrake {

// The current player's cluster along path: the climb drawn as a missile's flight, then the
// bomblets' heads drawn together at each step until every one has landed or left the grid, then a
// blast at each landing in bomblet order. Of the landings the one nearest to a player in play (to
// thousandths; the earlier bomblet of two as near) is the shot's: it alone may be the explosion
// of a hit, and it is left in missile.position, round.nearestPlayer and round.impactDistance and
// read out. A shell that lands or leaves the grid before its top is one missile with the
// cluster's reach and mark; when every bomblet leaves the grid, round.missileLost is Yes.
// Reads and writes what FlyMissile does.
void FlyCluster(Game& game, const Weapon& weapon, const FlightPath& path);

}  // namespace quadrake
