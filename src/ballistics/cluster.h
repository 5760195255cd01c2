#pragma once
// The cluster's flight: it climbs along the shot's path, and at the top of its flight splits into
// bomblets that spread out from there, each flying on with the same wind and gravity.

#include <array>
#include <optional>

#include "ballistics/flight_path.h"

namespace quadrake {

inline constexpr int kBomblets = 5;
// How much faster than the shell each bomblet but the first moves sideways as it splits off: one
// ahead, one behind and one to each side of the shell's course.
inline constexpr float kBombletSpread = 1.5f;

// Where the shell splits, and its velocity there.
struct ClusterSplit {
    float t = 0;  // the flight time of the step at the top
    FlightStep top;
    LaunchVelocity velocity;
};

// Steps the shell along path from flight time 0 to the top of its flight: the last step before
// its first step down. None when it lands or leaves the grid before it gets there (it then lands
// or is lost whole, as a missile). Reads heightMap.
std::optional<ClusterSplit> FlyToTop(const Game& game, const FlightPath& path);

// The bomblets' paths from the split: each starts at the top with the shell's velocity there, the
// first straight on, the others spread along and across its horizontal course (along +x when it
// goes straight up).
std::array<FlightPath, kBomblets> Bomblets(const FlightPath& path, const ClusterSplit& split);

}  // namespace quadrake
