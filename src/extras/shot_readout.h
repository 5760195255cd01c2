#pragma once
// Every shot of a battle in extras mode made readable: where it came down stays marked by a
// cross in the shooter's colour until his next shot, and two rows under the aiming read-outs
// name the nearest player and the distance, a knock-out and by whom (under DAMAGE the damage
// done), or a shot off the grid;
// at each turn they show the player's own last shot again.

#include <string>

#include "state/game.h"

namespace quadrake {

// As the player fires: his last landing cross taken off the screen, putting back what was
// behind it. Reads and writes extras.marks; uses screen.
void ClearLandingCross(Game& game, int player);

// After the flight of the shooter's missile and the turn cycle's hit test: the cross at the
// landing and rows 5 and 6 of the read-outs, kept as his last. Reads round.missileLost,
// .nearestPlayer, .impactDistance, missile.position, settings.missileColour, extras.damage,
// .health, .lastDamage; writes
// extras.marks; uses screen.
void ReadShot(Game& game, int shooter, bool hit);

// Every player's landing cross drawn again where his last shot came down, on the ground as it is
// now, once the scene has been drawn anew. Reads heightMap, settings.missileColour; writes
// extras.marks; uses screen.
void DrawLandingCrosses(Game& game);

// Rows 5 and 6 as the player's last shot read them out; before his first shot they stay as they
// are. Reads extras.marks; uses screen.
void ShowLastReadOut(Game& game, int player);

// The texts of rows 5 and 6 after a shot, unpadded; the first names the shooter's weapon unless
// it is the missile ("BIG SHOT NEAR PLAYER 2  3.142", "ROLLER LEFT THE GRID").
// Reads round.missileLost, .nearestPlayer, .impactDistance, extras.arsenal.chosen.
std::string NearestText(const Game& game, int shooter);
std::string KnockOutText(const Game& game, int shooter, bool hit);
// Row 6 under DAMAGE: what the blast took, "DAMAGE 34 TO PLAYER 2", a knock-out as under ONE HIT,
// "DAMAGE 2:34 3:OUT" when it struck several, "NO DAMAGE" when it struck nobody; nothing for a
// shot off the grid. Reads round.missileLost, settings.numPlayers, extras.health, .lastDamage.
std::string DamageText(const Game& game, int shooter);

}  // namespace quadrake
