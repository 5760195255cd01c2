#pragma once

#include <nlohmann/json.hpp>

#include "state/game.h"

namespace quadrake {

// What extras mode adds to the state dump, under its own key "extras": each computer player's
// idea of the wind and the shots it has learnt from, players 1 to 4, and how many numbers the
// computer players' generator has given since start-up; and the battle's marks: the player whose
// number is boxed and, players 1 to 4, whose last landing is crossed; and the match: its length,
// the battles over, and each player's battles won and total score, players 1 to 4; the arsenal:
// each player's weapon chosen (its index in the weapon table) and his stock of each weapon,
// players 1 to 4; the rule of the blasts ("damage": DAMAGE or ONE HIT), and each player's health
// and money, players 1 to 4.
nlohmann::json ExtrasDump(const ExtrasState& extras);

}  // namespace quadrake
