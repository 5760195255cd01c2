#pragma once
// How a computer player chooses the weapon of its shot: EASY almost at random among those it has
// left that can knock a player out, FAIR and SHARP by what the battlefield shows them.

#include <array>

#include "state/game.h"
#include "state/weapons.h"

namespace quadrake {

// The weapon (its place in kWeapons) that computer player `player`, of kind `type`, fires this turn,
// among those its stock holds (the missile always). FAIR and SHARP take, of these, the first that
// fits: the roller when the target sits below it at the foot of a slope that gathers shots to him;
// the digger for a close, sure shot; the cluster while the wind is not yet known; the big shot
// when the target stands on a hilltop or the kind's own shots scatter wider than the missile's
// reach; the dirt ball when it is losing to the target, to bury him; else the missile. EASY makes
// that choice one shot in four, and otherwise takes any weapon it has that can knock a player out
// (never the dirt ball). With nobody left to aim at,
// the missile. Reads game.players, .settings.numPlayers, .heightMap, .extras.computers[player],
// .extras.match.totalScore; draws EASY's numbers from luck (writes luck.random, .randomDraws).
int ChooseWeapon(const Game& game, int player, float type, const std::array<int, kWeapons.size()>& stock,
                 ExtrasState& luck);

}  // namespace quadrake
