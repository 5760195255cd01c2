#pragma once
// Every shot of a battle in extras mode made readable: where it came down stays marked by a
// cross in the shooter's colour until his next shot, and two rows under the aiming read-outs
// name the nearest player and the distance, a knock-out and by whom, or a shot off the grid.

#include <string>

#include "state/game.h"

namespace quadrake {

// Takes the player's last landing cross off the screen, putting back what was behind it.
// Reads and writes extras.marks; uses screen.
void ClearLandingCross(Game& game, int player);

// After the flight of the shooter's missile and the turn cycle's hit test: the cross at the
// landing and rows 5 and 6 of the read-outs. Reads round.missileLost, .nearestPlayer,
// .impactDistance, missile.position, settings.missileColour; writes extras.marks; uses screen.
void ReadShot(Game& game, int shooter, bool hit);

// The texts of rows 5 and 6 after a shot, unpadded.
// Reads round.missileLost, .nearestPlayer, .impactDistance.
std::string NearestText(const Game& game);
std::string KnockOutText(const Game& game, int shooter, bool hit);

}  // namespace quadrake
