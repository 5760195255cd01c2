#pragma once
// The aiming read-outs at the top left of the battle screen: player, elevation, rotation, power.

#include "state/game.h"

namespace quadrake {

// Text rows 1 to 4 at the start of a turn, the two angles still blank.
// Reads and writes no field; uses screen.
void ShowAimHud(Game& game, float player, float power);
// Rows 2 and 3: the elevation and the rotation. Reads and writes no field; uses screen.
void ShowAimAngles(Game& game, float elevation, float rotation);
// Row 4: the power. Reads and writes no field; uses screen.
void ShowPower(Game& game, float power);

}  // namespace quadrake
