#pragma once
// The hash of a copy of a room's game after a turn, which every copy sends for the server to
// compare with its own: 64-bit FNV-1a over the compact text of the state dump with extras mode's
// records (the computer players' memories and draws among them) and the input as the game has it.

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/input.h"
#include "state/game.h"

namespace quadrake {

std::uint64_t Fnv1a64(std::string_view text);

// The compact text of the state dump that the hash is taken of. Reads the whole game and the input.
std::string HashedStateText(const Game& game, const InputState& input);
// Fnv1a64 of HashedStateText. Reads the whole game and the input.
std::uint64_t StateHash(const Game& game, const InputState& input);

}  // namespace quadrake
