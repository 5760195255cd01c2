#pragma once
// The game's sounds: where the battle and the menus make one, they ask here, and only a game with
// sound on (extras mode unless --mute, or the classic game with --sound) passes the cue on to the host.
// It lies with the game's records so that every layer of the game, the flight's included, can ask.

#include "state/game.h"

namespace quadrake {

// The sound of effect now; height is the missile's, for the flight's whistle.
// Reads sound; uses services.
void CueSound(Game& game, SoundEffect effect, float height = 0);

}  // namespace quadrake
