#pragma once
// A missile's path apart from its drawing: the launch velocity of an aim, and the point the
// missile reaches at each step of flight time. The flight on the screen and the computer
// players' trial shots step along the same path with the same arithmetic.

#include "state/game.h"

namespace quadrake {

struct LaunchVelocity {
    float vx = 0;
    float vy = 0;
    float vz = 0;
};

// Elevation and rotation in degrees; rotation 0 points along +x, 90 along +y.
LaunchVelocity LaunchVelocityOf(float elevation, float rotation, float power);

// A launch point, its velocity, and the constant accelerations along x, y (the wind) and z
// (gravity), each a sign times a magnitude as the game keeps them.
struct FlightPath {
    float x0 = 0;
    float y0 = 0;
    float z0 = 0;
    LaunchVelocity velocity;
    float signX = 0;
    float magX = 0;
    float signY = 0;
    float magY = 0;
    float signZ = 0;
    float magZ = 0;
};

// Player p's shot as aimed now, in this battle's wind and gravity.
FlightPath ShotPath(const Game& game, int player);

enum class StepEnd { InFlight, Landed, Lost };

struct FlightStep {
    float x = 0;
    float y = 0;
    float z = 0;
    StepEnd end = StepEnd::InFlight;
};

// One step of flight time: t advances by 0.01, and the missile's point at the new time. Off the
// grid the missile is lost (the point as computed); at or below the height of its nearest node it
// has landed and rests on the surface there.
FlightStep NextFlightStep(const Game& game, const FlightPath& path, float& t);

}  // namespace quadrake
