#include "extras/computer_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace quadrake {

namespace {

constexpr double kPi = 3.141592654;

// How well a kind plays.
struct Skill {
    float handSpread;  // the scatter of the point it aims at, grid units along each axis
    float eyeSpread;   // how far off it judges where its shot came down, grid units along each axis
    float learning;    // how much of each new judgement of the wind it takes in, 0 to 1
};

Skill SkillOf(float type) {
    if (type == kEasyType) return {2.0f, 1.5f, 0.3f};
    if (type == kFairType) return {1.1f, 0.9f, 0.5f};
    return {0.25f, 0, 1};
}

// The elevations tried, in this order: low arcs first, since the wind has less time to carry
// them off; steeper ones clear the hills. Multiples of 3 degrees are whole steps of the mouse.
constexpr std::array<float, 12> kElevations{30, 36, 42, 48, 54, 60, 66, 72, 24, 78, 18, 84};

// A shot that comes down this near its own launcher could knock out the shooter.
constexpr float kOwnGround = 3;
// A trial shot that lands this near the point aimed at is good enough to fire.
constexpr float kGoodEnough = 0.5f;
// Rounds of fitting a wind to where a shot came down.
constexpr int kWindRounds = 6;
// A shot that comes down sooner tells nothing of the wind (it hit the ground in front).
constexpr float kShortestTelling = 0.3f;

// The computer players' numbers: uniform in [0, 1), and normal with mean 0 and spread 1.
double Unit(ExtrasState& extras) {
    ++extras.randomDraws;
    return static_cast<double>(extras.random() >> 8) / 16777216.0;
}

double Normal(ExtrasState& extras) {
    const double u1 = 1 - Unit(extras);
    const double u2 = Unit(extras);
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * kPi * u2);
}

float Shaken(ExtrasState& extras, float value, float spread) {
    return value + static_cast<float>(spread * Normal(extras));
}

float OnTheGridX(float x) { return std::clamp(x, static_cast<float>(gridXLo), static_cast<float>(gridXHi)); }
float OnTheGridY(float y) { return std::clamp(y, static_cast<float>(gridYLo), static_cast<float>(gridYHi)); }

Wind Estimate(const ComputerMemory& memory) { return {memory.windX, memory.windY}; }

float TypeOf(const Game& game, int player) { return game.settings.playerType[static_cast<std::size_t>(player)]; }

float FromOwnGround(const Game& game, int player, const TrialLanding& landing) {
    const auto p = static_cast<std::size_t>(player);
    return std::hypot(landing.x - game.players.posX[p], landing.y - game.players.posY[p]);
}

// A shot straight off the grid, for when no trial shot comes down anywhere useful: it hurts
// nobody.
Aim OffTheGrid(const Game& game, int player, float x, float y) {
    const auto p = static_cast<std::size_t>(player);
    double rotation = std::atan2(y - game.players.posY[p], x - game.players.posX[p]) * 180 / kPi;
    if (rotation < 0) rotation += 360;
    return OnTheControls(game, player, {45, static_cast<float>(rotation), 50}, x, y, {}).aim;
}

}  // namespace

bool IsComputer(float type) { return type == kEasyType || type == kFairType || type == kSharpType; }

int TargetOf(const Game& game, int player) {
    const PlayerTable& players = game.players;
    const auto p = static_cast<std::size_t>(player);
    int target = 0;
    float nearest = 0;
    for (int i = 1; i <= ToInt(game.settings.numPlayers); ++i) {
        const auto q = static_cast<std::size_t>(i);
        if (i == player || players.state[q] != InPlay) continue;
        const float d = std::hypot(players.posX[q] - players.posX[p], players.posY[q] - players.posY[p],
                                   players.posZ[q] - players.posZ[p]);
        if (target == 0 || d < nearest) {
            target = i;
            nearest = d;
        }
    }
    return target;
}

Aim ChooseAim(Game& game, int player) {
    ExtrasState& extras = game.extras;
    const auto p = static_cast<std::size_t>(player);
    const Skill skill = SkillOf(TypeOf(game, player));
    const Wind wind = Estimate(extras.computers[p]);
    const int target = TargetOf(game, player);
    const auto t = static_cast<std::size_t>(target);
    const float x = OnTheGridX(Shaken(extras, game.players.posX[t], skill.handSpread));
    const float y = OnTheGridY(Shaken(extras, game.players.posY[t], skill.handSpread));
    if (target == 0) return OffTheGrid(game, player, x, y);

    std::optional<Solution> nearest;
    for (const float elevation : kElevations) {
        const std::optional<Solution> solution = AimAtPoint(game, player, x, y, elevation, wind);
        if (!solution) continue;
        const Solution set = OnTheControls(game, player, solution->aim, x, y, wind);
        if (!set.landing.lost && FromOwnGround(game, player, set.landing) < kOwnGround) continue;
        if (set.miss < kGoodEnough) return set.aim;
        if (!nearest || set.miss < nearest->miss) nearest = set;
    }
    return nearest ? nearest->aim : OffTheGrid(game, player, x, y);
}

void LearnFromShot(Game& game, int player) {
    ExtrasState& extras = game.extras;
    const auto p = static_cast<std::size_t>(player);
    ComputerMemory& memory = extras.computers[p];
    const Skill skill = SkillOf(TypeOf(game, player));
    const float seenX = Shaken(extras, game.missile.position[1], skill.eyeSpread);
    const float seenY = Shaken(extras, game.missile.position[2], skill.eyeSpread);
    const Aim aim{game.players.elevation[p], game.players.rotation[p], game.players.power[p]};

    // The wind that would have brought the shot down where it was seen: the drift of a wind w
    // over a flight of time t is w t^2 / 2.
    Wind reading = Estimate(memory);
    for (int round = 0; round < kWindRounds; ++round) {
        const TrialLanding landing = TrialShot(game, player, aim, reading);
        if (landing.t < kShortestTelling) return;
        const float drift = landing.t * landing.t / 2;
        reading.x = std::clamp(reading.x + (seenX - landing.x) / drift, -1.0f, 1.0f);
        reading.y = std::clamp(reading.y + (seenY - landing.y) / drift, -1.0f, 1.0f);
    }
    memory.windX += skill.learning * (reading.x - memory.windX);
    memory.windY += skill.learning * (reading.y - memory.windY);
    ++memory.shotsSeen;
}

void ForgetTheWind(Game& game) { game.extras.computers = {}; }

}  // namespace quadrake
