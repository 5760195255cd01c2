#pragma once
// The computer players' own random numbers, drawn from ExtrasState::random and counted, so that
// the game's generator (battlefield, wind, blasts) never notices a computer player's luck.

#include "state/extras.h"

namespace quadrake {

// Uniform in [0, 1). Writes extras.random, extras.randomDraws.
double LuckUnit(ExtrasState& extras);

// Normal with mean 0 and spread 1, from two uniform numbers. Writes extras.random,
// extras.randomDraws.
double LuckNormal(ExtrasState& extras);

}  // namespace quadrake
