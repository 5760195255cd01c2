#pragma once
// The battle's wind shown to the players in extras mode: two rows of text at the top right,
// laid out as the aiming read-outs at the top left, and a wind vane drawn in the 3D view.

#include "state/game.h"

namespace quadrake {

// The wind as the players read it: its strength to hundredths, and the rotation, in whole
// degrees as the aim counts them (0 along +x, 90 along +y), towards which it blows.
struct WindReading {
    float strength = 0;
    float towards = 0;
};
// Reads round.windMag*, .windSign*.
WindReading ReadWind(const Game& game);

// "Wind" and "Towards" in rows 1 and 2, columns 56 to 80; with no wind the direction is left
// blank. Reads round.wind*; uses screen.
void ShowWind(Game& game);

// A pole behind the back left corner of the battlefield with an arrow at its top pointing where
// the wind blows, as long as the wind is strong, and a cross of the grid's axes at its foot.
// Reads round.wind*; uses screen.
void DrawWindVane(Game& game);

}  // namespace quadrake
