/*
 * Computes where a shot is at each step of time, without drawing it. ShotPath gathers a player's
 * aim and the battle's wind and gravity into a path, and NextFlightStep evaluates that path in
 * closed form, so only t carries over from step to step.
 */
#include "ballistics/flight_path.h"

#include "view3d/projection.h"

namespace quadrake {

namespace {

// One step of flight time; a time unit takes 100 steps.
constexpr float kTimeStep = 0.01f;

bool OffTheGrid(float x, float y) { return x < gridXLo || x > gridXHi || y < gridYLo || y > gridYHi; }

}  // namespace

// Power splits into a level part and a climb: elevation 30, rotation 90 and power 10 give vx about
// 0, vy about 8.66 and vz 5.
LaunchVelocity LaunchVelocityOf(float elevation, float rotation, float power) {
    const double e = Radians(elevation);
    const double r = Radians(rotation);
    const double cosE = Cos(e);
    return {static_cast<float>(cosE * power * Cos(r)), static_cast<float>(cosE * power * Sin(r)),
            static_cast<float>(Sin(e) * power)};
}

FlightPath ShotPath(const Game& game, int player) {
    const auto p = static_cast<std::size_t>(player);
    const PlayerTable& players = game.players;
    // The values fill FlightPath by position, so their order must follow its fields.
    return {players.posX[p],
            players.posY[p],
            players.posZ[p],
            LaunchVelocityOf(players.elevation[p], players.rotation[p], players.power[p]),
            game.round.windSignX,
            game.round.windMagX,
            game.round.windSignY,
            game.round.windMagY,
            game.settings.gravitySign,
            game.settings.gravity};
}

FlightStep NextFlightStep(const Game& game, const FlightPath& path, float& t) {
    // Time advances first, so the launch point itself is never tested and a shooter standing on
    // the ground does not land at once.
    t += kTimeStep;
    const float t2 = t * t;
    const LaunchVelocity& v = path.velocity;
    FlightStep step;
    // Each term in single precision, in this order: the battle's flights depend on every bit.
    step.x = t * v.vx + path.x0 + t2 * path.signX * path.magX * 0.5f;
    step.y = t * v.vy + path.y0 + t2 * path.signY * path.magY * 0.5f;
    step.z = t * v.vz + path.z0 + t2 * path.signZ * path.magZ * 0.5f;
    // Tested before the height is looked up, so HeightAt is asked only about points on the grid,
    // its edges included.
    if (OffTheGrid(step.x, step.y)) {
        step.end = StepEnd::Lost;
        return step;
    }
    const float h = HeightAt(game, step.x, step.y);
    if (step.z < h) step.z = h;
    // Exact equality is enough after the clamp: z 4.97 over height 5 has just become 5.
    if (step.z == h) step.end = StepEnd::Landed;
    return step;
}

}  // namespace quadrake
