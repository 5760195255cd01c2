/*
 * Works out where a shot would come down, and searches for aims that bring it to a given point.
 * TrialShot runs one flight step by step on a game it can't change, and both searches judge their
 * aims by it. AimAtPoint finds an aim for a fixed elevation, correcting a formula by trial;
 * OnTheControls moves an aim to the nearby control settings and keeps the best.
 */
#include "extras/trial_shot.h"

#include <algorithm>
#include <cmath>

#include "aiming/aim_controls.h"
#include "ballistics/flight_path.h"
#include "machine/elementary_functions.h"
#include "view3d/projection.h"

namespace quadrake {

namespace {

constexpr float kMaxPower = 50;

// Rounds of moving the point aimed at; a trial shot that lands this near is on the point.
constexpr int kAimRounds = 12;
constexpr double kOnThePoint = 0.02;

// Zero counts as positive, so still air becomes direction 1 with strength 0.
float Sign(float value) { return value < 0 ? -1.0f : 1.0f; }

double Distance(double x1, double y1, double x2, double y2) { return Hypot(x2 - x1, y2 - y1); }

}  // namespace

TrialLanding TrialShot(const Game& game, int player, const Aim& aim, Wind wind) {
    const auto p = static_cast<std::size_t>(player);
    const PlayerTable& players = game.players;
    FlightPath path{players.posX[p],
                    players.posY[p],
                    players.posZ[p],
                    LaunchVelocityOf(aim.elevation, aim.rotation, aim.power),
                    Sign(wind.x),
                    std::fabs(wind.x),
                    Sign(wind.y),
                    std::fabs(wind.y),
                    game.settings.gravitySign,
                    game.settings.gravity};
    float t = 0;
    for (;;) {
        const FlightStep step = NextFlightStep(game, path, t);
        if (step.end != StepEnd::InFlight) return {step.x, step.y, step.z, t, step.end == StepEnd::Lost};
    }
}

// The result is the closest shot found, not necessarily a hit, so the caller has to look at its
// miss.
std::optional<Solution> AimAtPoint(const Game& game, int player, float x, float y, float elevation,
                                   Wind wind) {
    const auto p = static_cast<std::size_t>(player);
    const double px = game.players.posX[p];
    const double py = game.players.posY[p];
    const double dz = HeightAt(game, x, y) - game.players.posZ[p];
    // Positive when gravity pulls down; otherwise the formula below has no answer.
    const double g = -game.settings.gravitySign * game.settings.gravity;
    const double e = Radians(elevation);
    if (g <= 0) return std::nullopt;

    // In still air over flat ground a launch at elevation e with speed v comes down dz higher at
    // the distance R where R tan e - g R^2 / (2 v^2 cos^2 e) = dz.
    double aimX = x;
    double aimY = y;
    std::optional<Solution> best;
    for (int round = 0; round < kAimRounds; ++round) {
        const double range = Distance(px, py, aimX, aimY);
        const double rise = 2 * Cos(e) * Cos(e) * (range * Tan(e) - dz);
        // A rise of 0 or less means the point isn't below the line of launch, so no speed reaches
        // it. The first round then returns nothing, a later one the best so far.
        if (range < 0.5 || rise <= 0) return best;
        // At 45 degrees, range 10, dz 0 and g 10, rise is 10 and the power is sqrt(10 * 100 / 10)
        // = 10.
        const double power = std::sqrt(g * range * range / rise);
        if (power > kMaxPower) return best;
        double rotation = Atan2(aimY - py, aimX - px) * 180 / kPi;
        // Atan2 gives negative angles for half the circle; -90 becomes 270.
        if (rotation < 0) rotation += 360;
        const Aim aim{elevation, static_cast<float>(rotation), static_cast<float>(power)};
        const TrialLanding landing = TrialShot(game, player, aim, wind);
        // For a point at 10 and a landing at 12 this is -2, which moves the aim from 10 to 8.
        const double missX = x - landing.x;
        const double missY = y - landing.y;
        const auto miss = static_cast<float>(Hypot(missX, missY));
        if (!best || miss < best->miss) best = Solution{aim, miss, landing};
        if (miss < kOnThePoint) break;
        // Aim as far beside the point as the shot came down beside it.
        aimX += missX;
        aimY += missY;
    }
    return best;
}

Solution OnTheControls(const Game& game, int player, const Aim& aim, float x, float y, Wind wind) {
    const int elevation = std::clamp(ElevationStep(aim.elevation), 0, kElevationSteps - 1);
    const int rotation = RotationStep(aim.rotation);
    const int tenths = PowerTenths(aim.power);
    std::optional<Solution> best;
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dp = -1; dp <= 1; ++dp) {
            // The remainder of a negative number is negative in C++, so the steps are added before
            // the second one: -1 becomes the last step.
            const int r = ((rotation + dr) % kRotationSteps + kRotationSteps) % kRotationSteps;
            const int power = tenths + dp;
            if (power < 0 || power > kMaxPowerTenths) continue;
            const Aim set{ElevationOfStep(elevation), RotationOfStep(r), PowerOfTenths(power)};
            const TrialLanding landing = TrialShot(game, player, set, wind);
            const auto miss = static_cast<float>(Distance(x, y, landing.x, landing.y));
            if (!best || miss < best->miss) best = Solution{set, miss, landing};
        }
    }
    // Holds a value only if tenths lies at most one outside the range of the power control;
    // otherwise every candidate was skipped.
    return *best;
}

}  // namespace quadrake
