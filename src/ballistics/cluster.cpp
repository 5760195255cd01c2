#include "ballistics/cluster.h"

#include "machine/elementary_functions.h"

namespace quadrake {

namespace {

// Ten thousand time units of flight.
constexpr int kMostFlightSteps = 1000000;

}  // namespace

std::optional<ClusterSplit> FlyToTop(const Game& game, const FlightPath& path) {
    float t = 0;
    ClusterSplit top{0, {path.x0, path.y0, path.z0, StepEnd::InFlight}, path.velocity};
    // Gravity pulls down in every battle, so the shell tops, lands or leaves the grid; the bound
    // only keeps a flight from a battle's nonsense numbers from stepping for ever.
    for (int i = 0; i < kMostFlightSteps; ++i) {
        const FlightStep step = NextFlightStep(game, path, t);
        if (step.end != StepEnd::InFlight) return std::nullopt;
        if (step.z < top.top.z) {
            const LaunchVelocity& v = path.velocity;
            top.velocity = {v.vx + top.t * path.signX * path.magX, v.vy + top.t * path.signY * path.magY,
                            v.vz + top.t * path.signZ * path.magZ};
            return top;
        }
        top.t = t;
        top.top = step;
    }
    return std::nullopt;
}

std::array<FlightPath, kBomblets> Bomblets(const FlightPath& path, const ClusterSplit& split) {
    // The unit vector of the shell's horizontal course, and the one across it.
    const double speed = Hypot(split.velocity.vx, split.velocity.vy);
    const float ax = speed > 0 ? static_cast<float>(split.velocity.vx / speed) : 1;
    const float ay = speed > 0 ? static_cast<float>(split.velocity.vy / speed) : 0;
    const std::array<std::array<float, 2>, kBomblets> offsets{{
        {0, 0},
        {ax * kBombletSpread, ay * kBombletSpread},
        {-ax * kBombletSpread, -ay * kBombletSpread},
        {-ay * kBombletSpread, ax * kBombletSpread},
        {ay * kBombletSpread, -ax * kBombletSpread},
    }};
    std::array<FlightPath, kBomblets> bomblets{};
    for (std::size_t i = 0; i < bomblets.size(); ++i) {
        bomblets[i] = path;
        bomblets[i].x0 = split.top.x;
        bomblets[i].y0 = split.top.y;
        bomblets[i].z0 = split.top.z;
        bomblets[i].velocity = {split.velocity.vx + offsets[i][0], split.velocity.vy + offsets[i][1],
                                split.velocity.vz};
    }
    return bomblets;
}

}  // namespace quadrake
