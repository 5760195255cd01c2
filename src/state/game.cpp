/*
 * Ties a game to devices that must outlive it, and answers queries on its players and terrain.
 */
#include "state/game.h"

#include <utility>

namespace quadrake {

// Leaves room for player numbers 1 to 4 as direct indices.
static_assert(std::tuple_size_v<decltype(ExtrasState::computers)> == MaxPlayers + 1);

Game::Game(Machine& machine, std::filesystem::path programDir, std::optional<double> seed)
    : screen(machine.screen), input(machine.input), services(machine.services),
      programDir(std::move(programDir)), seed(seed) {}

int PlayersInPlay(const Game& game) {
    int count = 0;
    for (int p = 1; p <= ToInt(game.settings.numPlayers); ++p)
        if (game.players.state[p] == InPlay) ++count;
    return count;
}

// At a tie the even node wins: x 2.5 reads column 2, 3.5 column 4.
float HeightAt(const Game& game, float x, float y) { return game.heightMap(ToInt(x), ToInt(y)); }

}  // namespace quadrake
