#include "json/extras_dump.h"

#include "json/json_real.h"

namespace quadrake {

namespace {

nlohmann::json PerPlayerJson(const std::array<int, 5>& values) {
    nlohmann::json out = nlohmann::json::array();
    for (std::size_t p = 1; p <= MaxPlayers; ++p) out.push_back(values[p]);
    return out;
}

}  // namespace

nlohmann::json ExtrasDump(const ExtrasState& extras) {
    nlohmann::json computers = nlohmann::json::array();
    for (std::size_t p = 1; p <= MaxPlayers; ++p) {
        const ComputerMemory& memory = extras.computers[p];
        computers.push_back({
            {"windX", JsonReal(memory.windX)},
            {"windY", JsonReal(memory.windY)},
            {"shotsSeen", memory.shotsSeen},
        });
    }
    // What the battle keeps marked on the screen: the player to move, and whose landing is crossed.
    nlohmann::json crosses = nlohmann::json::array();
    for (std::size_t p = 1; p <= MaxPlayers; ++p) crosses.push_back(extras.marks.crossShown[p]);
    const nlohmann::json marks{{"markedPlayer", extras.marks.markedPlayer},
                               {"crossShown", std::move(crosses)}};
    // The match: its length as the menu sets it, and its table, players 1 to 4.
    const nlohmann::json match{{"length", extras.matchLength},
                               {"battlesPlayed", extras.match.battlesPlayed},
                               {"battlesWon", PerPlayerJson(extras.match.battlesWon)},
                               {"totalScore", PerPlayerJson(extras.match.totalScore)}};
    // Each player's weapon chosen and his stock of every weapon, players 1 to 4.
    nlohmann::json stock = nlohmann::json::array();
    for (std::size_t p = 1; p <= MaxPlayers; ++p) stock.push_back(extras.arsenal.stock[p]);
    const nlohmann::json arsenal{{"chosen", PerPlayerJson(extras.arsenal.chosen)},
                                 {"stock", std::move(stock)}};
    return {{"computers", std::move(computers)},
            {"randomDraws", extras.randomDraws},
            {"marks", marks},
            {"match", match},
            {"arsenal", arsenal},
            // The rule of the blasts, each player's health under DAMAGE and his money for the shop.
            {"damage", extras.damage},
            {"health", PerPlayerJson(extras.health)},
            {"money", PerPlayerJson(extras.money)}};
}

}  // namespace quadrake
