// The classic game's launch velocities and aiming lines, worked out by the game's own sine and
// cosine, are those the C library's gave on this desktop for every angle and power a player can
// set: the game's recordings and pictures stay as they were.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ballistics/flight_path.h"
#include "machine/elementary_functions.h"
#include "view3d/projection.h"

namespace quadrake {
namespace {

// As the mouse dial gives them: 480 steps of elevation, 640 of rotation; the power in tenths.
float ElevationOfMouse(int y) { return static_cast<float>(y) * 90 / 480; }
float RotationOfMouse(int x) { return static_cast<float>(x) * 360 / 640; }
constexpr int kMaxTenths = 500;

struct Turned {
    double cos;
    double sin;
    bool operator==(const Turned&) const = default;
};

// The game's and the C library's, for the angles of the dial.
std::vector<Turned> Angles(int steps, float (*angleOf)(int), bool library) {
    std::vector<Turned> angles;
    for (int step = 0; step < steps; ++step) {
        const double r = Radians(angleOf(step));
        angles.push_back(library ? Turned{std::cos(r), std::sin(r)} : Turned{Cos(r), Sin(r)});
    }
    return angles;
}

TEST(ClassicLaunch, EveryAimAndPowerGivesTheCLibrarysVelocity) {
    const std::vector<Turned> elevations = Angles(480, ElevationOfMouse, true);
    const std::vector<Turned> rotations = Angles(640, RotationOfMouse, true);
    const std::vector<Turned> ourElevations = Angles(480, ElevationOfMouse, false);
    const std::vector<Turned> ourRotations = Angles(640, RotationOfMouse, false);
    int pairsApart = 0;
    for (std::size_t y = 0; y < elevations.size(); ++y) {
        for (std::size_t x = 0; x < rotations.size(); ++x) {
            // Where the sines and cosines agree to the bit, so do the velocities; elsewhere every
            // power is tried.
            if (ourElevations[y] == elevations[y] && ourRotations[x] == rotations[x]) continue;
            ++pairsApart;
            const Turned e = elevations[y];
            const Turned r = rotations[x];
            for (int tenths = 0; tenths <= kMaxTenths; ++tenths) {
                const float power = static_cast<float>(tenths) / 10;
                const LaunchVelocity v = LaunchVelocityOf(ElevationOfMouse(static_cast<int>(y)),
                                                          RotationOfMouse(static_cast<int>(x)), power);
                ASSERT_EQ(v.vx, static_cast<float>(e.cos * power * r.cos)) << y << " " << x << " " << power;
                ASSERT_EQ(v.vy, static_cast<float>(e.cos * power * r.sin)) << y << " " << x << " " << power;
                ASSERT_EQ(v.vz, static_cast<float>(e.sin * power)) << y << " " << x << " " << power;
            }
        }
    }
    // This desktop's library rounds three rotations of the dial otherwise (240.1875, 325.6875 and
    // 357.1875 degrees, by one unit in the last place): the single-precision velocities absorb it.
    EXPECT_EQ(pairsApart, 3 * 480);
}

// The aiming line, the markers' domes and the projection round the game's sine and cosine to
// single precision: the same as the C library's for every angle they take.
TEST(ClassicLaunch, EveryAngleInDegreesGivesTheCLibrarysSingles) {
    std::vector<float> degrees;
    for (int y = 0; y < 480; ++y) degrees.push_back(ElevationOfMouse(y));
    for (int x = 0; x < 640; ++x) degrees.push_back(RotationOfMouse(x));
    for (int d = 0; d <= 180; d += 10) degrees.push_back(static_cast<float>(d));
    degrees.push_back(20);
    for (const float d : degrees) {
        EXPECT_EQ(CosDeg(d), static_cast<float>(std::cos(Radians(d)))) << d;
        EXPECT_EQ(SinDeg(d), static_cast<float>(std::sin(Radians(d)))) << d;
    }
}

}  // namespace
}  // namespace quadrake
