#pragma once
// The game's sounds: where the battle and the menus make one, they ask here, and only a game with
// sound on (extras mode unless --mute, or the classic game with --sound) passes the cue on to the host.
// It lies with the game's records so that every layer of the game, the flight's included, can ask.

#include "state/game.h"

namespace quadrake {

// The sound of effect now; height is the missile's, for the flight's whistle.
// Reads sound; uses services.
void CueSound(Game& game, SoundEffect effect, float height = 0);

// The launch of a shot with the weapon at this place in the weapon table, each weapon's its own;
// the missile's is the launch the game has always made. Reads sound; uses services.
void CueLaunch(Game& game, int weapon);

// The blast of a shot with this weapon where it came down, a hit's or a miss's: the missile's
// are the game's hit and miss, every other weapon's blast sounds alike for both (the knock-out
// has its own sound). The cluster's holds the bursts of all its bomblets: it is cued once, as the
// first of them bursts. Reads sound; uses services.
void CueBlast(Game& game, int weapon, bool hit);

}  // namespace quadrake
