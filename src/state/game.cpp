#include "state/game.h"

#include <cmath>

#include <utility>

namespace quadrake {

static_assert(std::tuple_size_v<decltype(ExtrasState::computers)> == MaxPlayers + 1);

Game::Game(Machine& machine, std::filesystem::path programDir, std::optional<double> seed)
    : screen(machine.screen), input(machine.input), services(machine.services),
      programDir(std::move(programDir)), seed(seed) {}

int ToInt(float value) {
    // Out-of-range values only arise from nonsense input; they saturate instead of overflowing.
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(double{value});
    if (rounded >= 2147483647.0) return 2147483647;
    if (rounded <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(rounded);
}

float HeightAt(const Game& game, float x, float y) { return game.heightMap(ToInt(x), ToInt(y)); }

}  // namespace quadrake
