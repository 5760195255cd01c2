#pragma once
// The weapons the players fire, one entry each: how each flies and lands, how near it must come to
// knock a player out, and the mark it leaves on the ground. The classic game has one, the missile;
// extras mode's arsenal adds the others.

#include <array>
#include <string_view>

namespace quadrake {

// What a weapon does between its launch and its blast.
enum class WeaponFlight {
    Direct,   // bursts where it lands
    Cluster,  // splits at the top of its flight into bomblets, each bursting where it lands
    Roller,   // rolls downhill along the grid from where it lands and bursts in the first hollow
};

// The change a blast makes to the height map: every node less than radius from the blast's centre
// moves by depth times (1 - (its distance / radius)^2), down for a positive depth (a crater), up for
// a negative one (a mound). A radius of 0 leaves the ground as it is.
struct GroundMark {
    float radius;
    float depth;
};

struct Weapon {
    std::string_view name;
    // A landing less than this many units from the nearest player in play knocks that player out;
    // the dome over a player's marker shows it. 0: the weapon knocks nobody out.
    float reach;
    WeaponFlight flight;
    GroundMark mark;  // of each blast: each bomblet's for the cluster
};

inline constexpr std::array<Weapon, 6> kWeapons{{
    {"MISSILE", 1, WeaponFlight::Direct, {0, 0}},
    // Forgives a shot a little off through a strong wind, and its wide crater drops a player on a
    // hilltop into a hollow.
    {"BIG SHOT", 2, WeaponFlight::Direct, {3.5f, 2}},
    // Covers a spread of ground where the wind is not known yet; each bomblet's crater is shallow.
    {"CLUSTER", 0.8f, WeaponFlight::Cluster, {1.5f, 0.8f}},
    // Finds a player who sits in a valley below the shooter without a shot that lands on him.
    {"ROLLER", 1.5f, WeaponFlight::Roller, {2, 1}},
    // Knocks nobody out: raises a mound, cover in front of the shooter or a hill over a rival.
    {"DIRT BALL", 0, WeaponFlight::Direct, {3, -2.5f}},
    // Needs a close shot, and sinks the ground there into a deep narrow pit.
    {"DIGGER", 0.5f, WeaponFlight::Direct, {1.5f, 4}},
}};

// The classic game's one weapon, which extras mode keeps as it is: it leaves no mark.
inline constexpr const Weapon& kMissile = kWeapons[0];

}  // namespace quadrake
