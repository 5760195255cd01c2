/*
 * Builds the JSON record of the computer players' memories and the count of random draws.
 */
#include "output/extras_dump.h"

#include "output/json_real.h"

namespace quadrake {

nlohmann::json ExtrasDump(const ExtrasState& extras) {
    nlohmann::json computers = nlohmann::json::array();
    // Players count from 1, so slot 0 is left out and player 1 becomes the array's element 0.
    for (std::size_t p = 1; p <= MaxPlayers; ++p) {
        const ComputerMemory& memory = extras.computers[p];
        computers.push_back({
            {"windX", JsonReal(memory.windX)},
            {"windY", JsonReal(memory.windY)},
            {"shotsSeen", memory.shotsSeen},
        });
    }
    return {{"computers", std::move(computers)}, {"randomDraws", extras.randomDraws}};
}

}  // namespace quadrake
