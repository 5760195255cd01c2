#include "extras/computer_player.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "ballistics/flight_path.h"
#include "extras/arsenal.h"
#include "extras/computer_luck.h"
#include "extras/player_kinds.h"
#include "extras/room_seat.h"
#include "machine/elementary_functions.h"
#include "view3d/projection.h"

namespace quadrake {

namespace {

// The elevations tried, in this order: low arcs first, since the wind has less time to carry
// them off, then steeper ones that clear the hills in the way, and last the flattest and the
// steepest. Multiples of 3 degrees are whole steps of the mouse.
constexpr std::array<float, 12> kElevations{30, 36, 42, 48, 54, 60, 66, 72, 24, 78, 18, 84};

// A missile that comes down this near the shooter could knock it out, with the wind not quite
// what the shooter thinks; a weapon of a longer reach keeps as much farther off.
constexpr float kOwnGround = 3;
// A trial shot that lands this near the point aimed at is good enough to fire.
constexpr float kGoodEnough = 0.5f;
// A shot that comes down sooner tells nothing of the wind (it hit the ground in front).
constexpr double kShortestTelling = 0.3;
// The flight's steps of time, and how many steps either side of a guess are tried for a shot's
// flight time.
constexpr int kStepsPerTime = 100;
constexpr int kStepsTried = 60;
// Trial shots whose landings are this near alike land on the same spot.
constexpr double kSameLanding = 0.001;

float Shaken(ExtrasState& extras, float value, float spread) {
    return value + static_cast<float>(spread * LuckNormal(extras));
}

float OnTheGridX(float x) { return std::clamp(x, static_cast<float>(gridXLo), static_cast<float>(gridXHi)); }
float OnTheGridY(float y) { return std::clamp(y, static_cast<float>(gridYLo), static_cast<float>(gridYHi)); }

Wind Estimate(const ComputerMemory& memory) { return {memory.windX, memory.windY}; }

// As the hit rule measures it.
float FromItself(const Game& game, int player, const TrialLanding& landing) {
    const auto p = static_cast<std::size_t>(player);
    return static_cast<float>(Hypot(landing.x - game.players.posX[p], landing.y - game.players.posY[p],
                                    landing.z - game.players.posZ[p]));
}

// A shot straight off the grid, for when no trial shot comes down anywhere useful: it hurts
// nobody.
Aim OffTheGrid(const Game& game, int player, float x, float y) {
    const auto p = static_cast<std::size_t>(player);
    double rotation = Atan2(y - game.players.posY[p], x - game.players.posX[p]) * 180 / kPi;
    if (rotation < 0) rotation += 360;
    return OnTheControls(game, player, {45, static_cast<float>(rotation), 50}, x, y, {}).aim;
}

// Where the computer player saw its missile last: where it came down, or where it left the grid.
struct Seen {
    float x;
    float y;
    float z;
};

// The wind that brings a trial shot down where the shot was seen. A wind w carries a missile
// w t^2 / 2 off its still-air path in a flight of time t; the flight time is not known, so every
// step of flight time near that of a trial shot in the estimated wind is tried, each with the
// wind it implies. Of the winds whose trial shots come down nearest to what was seen (on a steep
// hillside several flight times end on the same spot) the one nearest the estimate is taken.
std::optional<Wind> WindFromShot(const Game& game, int player, const Aim& aim, Seen seen, Wind estimate) {
    struct Reading {
        Wind wind;
        double off;
    };
    const auto p = static_cast<std::size_t>(player);
    const double x0 = game.players.posX[p];
    const double y0 = game.players.posY[p];
    const LaunchVelocity v = LaunchVelocityOf(aim.elevation, aim.rotation, aim.power);
    const int around = ToInt(TrialShot(game, player, aim, estimate).t * kStepsPerTime);
    std::vector<Reading> readings;
    double nearest = 0;
    for (int step = std::max(1, around - kStepsTried); step <= around + kStepsTried; ++step) {
        const double t = static_cast<double>(step) / kStepsPerTime;
        if (t < kShortestTelling) continue;
        const Wind wind{std::clamp(static_cast<float>(2 * (seen.x - x0 - v.vx * t) / (t * t)), -1.0f, 1.0f),
                        std::clamp(static_cast<float>(2 * (seen.y - y0 - v.vy * t) / (t * t)), -1.0f, 1.0f)};
        const TrialLanding trial = TrialShot(game, player, aim, wind);
        const double off = Hypot(trial.x - seen.x, trial.y - seen.y, trial.z - seen.z);
        if (readings.empty() || off < nearest) nearest = off;
        readings.push_back({wind, off});
    }
    std::optional<Wind> best;
    double bestChange = 0;
    for (const Reading& reading : readings) {
        if (reading.off > nearest + kSameLanding) continue;
        const double change = Hypot(reading.wind.x - estimate.x, reading.wind.y - estimate.y);
        if (!best || change < bestChange) {
            best = reading.wind;
            bestChange = change;
        }
    }
    return best;
}

}  // namespace

Skill SkillOf(float type) {
    if (type == kEasyType) return {2.0f, 1.5f, 0.3f};
    if (type == kFairType) return {1.1f, 0.9f, 0.5f};
    return {0.25f, 0, 1};
}

int TargetOf(const Game& game, int player) {
    const PlayerTable& players = game.players;
    const auto p = static_cast<std::size_t>(player);
    int target = 0;
    float nearest = 0;
    for (int i = 1; i <= ToInt(game.settings.numPlayers); ++i) {
        const auto q = static_cast<std::size_t>(i);
        if (i == player || players.state[q] != InPlay) continue;
        const auto d =
            static_cast<float>(Hypot(players.posX[q] - players.posX[p], players.posY[q] - players.posY[p],
                                     players.posZ[q] - players.posZ[p]));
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
    const Skill skill = SkillOf(PlayingType(game, player));
    const Wind wind = Estimate(extras.computers[p]);
    const int target = TargetOf(game, player);
    const auto t = static_cast<std::size_t>(target);
    const float x = OnTheGridX(Shaken(extras, game.players.posX[t], skill.handSpread));
    const float y = OnTheGridY(Shaken(extras, game.players.posY[t], skill.handSpread));
    if (target == 0) return OffTheGrid(game, player, x, y);

    // Every weapon flies the missile's course until it lands (the cluster's first bomblet on
    // after the split), so one aim at the target serves them all: the roller then rolls into the
    // target's hollow, the dirt ball raises its mound over him.
    const float ownGround =
        kOwnGround + std::max(ChosenWeapon(game, player).reach, kMissile.reach) - kMissile.reach;
    std::optional<Solution> nearest;
    for (const float elevation : kElevations) {
        const std::optional<Solution> solution = AimAtPoint(game, player, x, y, elevation, wind);
        if (!solution) continue;
        const Solution set = OnTheControls(game, player, solution->aim, x, y, wind);
        if (!set.landing.lost && FromItself(game, player, set.landing) < ownGround) continue;
        if (set.miss < kGoodEnough) return set.aim;
        if (!nearest || set.miss < nearest->miss) nearest = set;
    }
    return nearest ? nearest->aim : OffTheGrid(game, player, x, y);
}

void LearnFromShot(Game& game, int player) {
    // Only a shot that burst where it came down on its own course tells of the wind: a roller
    // bursts in a hollow it rolled to, a cluster's nearest bomblet flew off the shell's course.
    if (ChosenWeapon(game, player).flight != WeaponFlight::Direct) return;
    ExtrasState& extras = game.extras;
    const auto p = static_cast<std::size_t>(player);
    ComputerMemory& memory = extras.computers[p];
    const Skill skill = SkillOf(PlayingType(game, player));
    const Seen seen{Shaken(extras, game.missile.position[1], skill.eyeSpread),
                    Shaken(extras, game.missile.position[2], skill.eyeSpread), game.missile.position[3]};
    const Aim aim{game.players.elevation[p], game.players.rotation[p], game.players.power[p]};
    const std::optional<Wind> reading = WindFromShot(game, player, aim, seen, Estimate(memory));
    if (!reading) return;
    memory.windX += skill.learning * (reading->x - memory.windX);
    memory.windY += skill.learning * (reading->y - memory.windY);
    ++memory.shotsSeen;
}

void ForgetTheWind(Game& game) { game.extras.computers = {}; }

}  // namespace quadrake
