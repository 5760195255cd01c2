/*
 * Gathers the game's state into one JSON tree and turns it into text. StateDump puts together the
 * sections the helpers build, StateWithInput adds mouse and buttons under "input", and StateText
 * formats the result. Reals pass through JsonReal, so small whole values come out as integers and
 * NaN or an infinity as null. nlohmann's json keeps an object's keys sorted by name, so the text
 * does not follow the order written here.
 */
#include "json/state_dump.h"

#include <algorithm>

#include "json/json_real.h"

namespace quadrake {

namespace {

using nlohmann::json;

// Players 1 to 4; element 0 of the game's tables is not written.
json PerPlayerReals(const PerPlayer& values) {
    json out = json::array();
    for (int p = 1; p <= MaxPlayers; ++p) out.push_back(JsonReal(values[static_cast<std::size_t>(p)]));
    return out;
}

// Each inner pair begins with a string, which is what makes nlohmann build an object from the
// braces; one entry of another shape would turn the whole into an array.
json Settings(const GameSettings& s) {
    return {
        {"numPlayers", JsonReal(s.numPlayers)},
        {"playerType", PerPlayerReals(s.playerType)},
        {"missileColour", PerPlayerReals(s.missileColour)},
        {"selectedPlayer", JsonReal(s.selectedPlayer)},
        {"gravity", JsonReal(s.gravity)},
        {"gravitySign", JsonReal(s.gravitySign)},
        {"windRandom", JsonReal(s.windRandom)},
        {"trace", s.trace},
        {"erosionFactor", JsonReal(s.erosionFactor)},
        {"hillHeight", JsonReal(s.hillHeight)},
        {"landscape", JsonReal(s.landscape)},
    };
}

// Writes MaxPlayers entries whatever numPlayers says; player 1 is element 0 of the array.
json Players(const PlayerTable& t) {
    json out = json::array();
    for (std::size_t p = 1; p <= MaxPlayers; ++p) {
        out.push_back({
            {"posX", JsonReal(t.posX[p])},
            {"posY", JsonReal(t.posY[p])},
            {"posZ", JsonReal(t.posZ[p])},
            {"elevation", JsonReal(t.elevation[p])},
            {"rotation", JsonReal(t.rotation[p])},
            {"power", JsonReal(t.power[p])},
            {"score", JsonReal(t.score[p])},
            {"state", JsonReal(t.state[p])},
        });
    }
    return out;
}

json Round(const RoundState& r) {
    return {
        {"windMagX", JsonReal(r.windMagX)},
        {"windSignX", JsonReal(r.windSignX)},
        {"windMagY", JsonReal(r.windMagY)},
        {"windSignY", JsonReal(r.windSignY)},
        {"currentPlayer", JsonReal(r.currentPlayer)},
        {"nearestPlayer", JsonReal(r.nearestPlayer)},
        {"impactDistance", JsonReal(r.impactDistance)},
        {"missileLost", JsonReal(r.missileLost)},
        {"roundOver", JsonReal(r.roundOver)},
    };
}

// heightMap[i][j] is the height at grid x = gridXLo + i, y = gridYLo + j.
json Heights(const HeightMap& heights) {
    // Both bounds are included: gridXHi - gridXLo + 1 columns, each with gridYHi - gridYLo + 1
    // heights.
    json out = json::array();
    for (int x = gridXLo; x <= gridXHi; ++x) {
        json column = json::array();
        for (int y = gridYLo; y <= gridYHi; ++y) column.push_back(JsonReal(heights(x, y)));
        out.push_back(std::move(column));
    }
    return out;
}

// Tabs 1 to 6 become elements 0 to 5 of the array.
json Menu(const MenuState& menu) {
    json tabs = json::array();
    for (std::size_t tab = 1; tab <= 6; ++tab) tabs.push_back(menu.tabState[tab]);
    return {{"currentPage", JsonReal(menu.currentPage)}, {"tabState", std::move(tabs)}};
}

// The count is written as given even when the rows are cut short: 150 gives "count" 150 with rows
// for ids 1 to 100, and 0 gives an empty table.
json Buttons(const ButtonTable& buttons, int count) {
    json table = json::array();
    // The table has ids 0..100; a count beyond it has no rows to show.
    for (int id = 1; id <= std::min(count, kMaxButtonId); ++id) {
        const auto i = static_cast<std::size_t>(id);
        table.push_back({
            {"id", id},
            {"x1", buttons.x1[i]},
            {"y1", buttons.y1[i]},
            {"x2", buttons.x2[i]},
            {"y2", buttons.y2[i]},
            {"plain", buttons.plain[i]},
        });
    }
    return {{"count", count}, {"table", std::move(table)}};
}

}  // namespace

json StateDump(const Game& game) {
    // The coordinates are in elements 1 to 3; element 0 is not written.
    const auto& position = game.missile.position;
    return {
        {"mode", game.screen.Mode()},
        {"settings", Settings(game.settings)},
        {"players", Players(game.players)},
        {"round", Round(game.round)},
        {"missile", {JsonReal(position[1]), JsonReal(position[2]), JsonReal(position[3])}},
        {"heightMap", Heights(game.heightMap)},
        {"randomState", game.services.RandomState()},
        {"menu", Menu(game.menu)},
        {"buttons", Buttons(game.buttons, game.ButtonCount)},
    };
}

// The mouse is clamped only in the dump, and input keeps its own values: if MouseRangeX gave 639,
// an x of 700 would be written as 639 and -5 as 0. Latched presses are not included, just the
// buttons down now.
json StateWithInput(const Game& game, const InputState& input) {
    json state = StateDump(game);
    const int mode = game.screen.Mode();
    state["input"] = {
        {"mouseX", std::clamp(input.mouse.x, 0, MouseRangeX(mode))},
        {"mouseY", std::clamp(input.mouse.y, 0, MouseRangeY(mode))},
        {"buttons", input.buttonsDown},
        {"cursorShown", input.cursorShown},
    };
    return state;
}

// Text that is not valid UTF-8 gets replacement characters; with nlohmann's default handler dump
// would throw instead.
std::string StateText(const json& state) {
    return state.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace quadrake
