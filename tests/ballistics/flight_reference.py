#!/usr/bin/env python3
"""Landing points of the shots of flight_test.cpp, worked out without the game's code.

The flight follows the game's rules step by step: the launch velocity from the elevation, the
rotation and the power (in double precision, each component rounded to single precision), then
steps of 0.01 added to the flight time t in single precision, the closed-form position at each t
with gravity and the wind, and the landing at the first step at or below the ground (flat here).
Single-precision arithmetic is emulated by rounding the result of every operation to the nearest
float32 with struct.pack('f'); computing an operation of two float32 operands in Python's double
and rounding once gives the IEEE float32 result.

Each landing is checked against the continuous path (at most one step of travel away from it).
A shot whose landing would be the same with the time taken as the number of steps times 0.01 is
marked: such a shot cannot tell the sum the game forms from that product.

Run:  python3 tests/ballistics/flight_reference.py
"""

import math
import struct

PI = 3.141592654
STEP = 0.01
# The shooter of flight_test.cpp's ShotTest stands at (5, 10) on flat ground of height 1.
SHOOTER_X, SHOOTER_Y, GROUND = 5, 10, 1


def f32(value):
    return struct.unpack('f', struct.pack('f', value))[0]


def fly(elevation, rotation, power, gravity, wind_x, accumulate=True):
    """Steps, t, x and y of the landing."""
    e = f32(elevation) * PI / 180
    r = f32(rotation) * PI / 180
    power = f32(power)
    vx = f32(math.cos(e) * power * math.cos(r))
    vy = f32(math.cos(e) * power * math.sin(r))
    vz = f32(math.sin(e) * power)
    sign_x, mag_x = (-1.0 if wind_x < 0 else 1.0), f32(abs(wind_x))
    gravity = f32(gravity)
    step = f32(STEP)
    t = 0.0
    steps = 0
    while True:
        steps += 1
        t = f32(t + step) if accumulate else f32(steps * step)
        t2 = f32(t * t)
        x = f32(f32(f32(t * vx) + SHOOTER_X) + f32(f32(f32(t2 * sign_x) * mag_x) * 0.5))
        y = f32(f32(f32(t * vy) + SHOOTER_Y) + 0.0)
        z = f32(f32(f32(t * vz) + GROUND) + f32(f32(f32(t2 * -1.0) * gravity) * 0.5))
        assert -10 <= x <= 25 and -10 <= y <= 35, "the shot leaves the grid"
        if z <= GROUND:
            return steps, t, x, y


def continuous(elevation, rotation, power, gravity, wind_x):
    """The landing of the path without steps."""
    e = math.radians(elevation)
    r = math.radians(rotation)
    t = 2 * power * math.sin(e) / gravity
    x = SHOOTER_X + t * power * math.cos(e) * math.cos(r) + t * t * wind_x / 2
    y = SHOOTER_Y + t * power * math.cos(e) * math.sin(r)
    return x, y


SHOTS = [
    # elevation, rotation, power, gravity, wind along x
    (45, 0, 10, 9.8, 0),
    (45, 90, 10, 9.8, 0),
    (45, 180, 10, 9.8, 0),
    (45, 270, 10, 9.8, 0),
    (45, 0, 7, 4.9, 0),
    (90, 0, 4.9, 9.8, 0),
    (90, 0, 4.9, 9.8, 1),
    # The longest flights: the steepest aim of the mouse at the weakest gravity.
    (89.8125, 30, 10, 0.1, 0),
    (89.8125, 210, 14, 0.1, 0.0001),
]

for shot in SHOTS:
    steps, t, x, y = fly(*shot)
    cx, cy = continuous(*shot)
    travel = STEP * math.hypot(shot[2], 1) + STEP * abs(shot[4]) * t
    assert abs(x - cx) <= travel and abs(y - cy) <= travel, ("far from the path", shot)
    multiplied = fly(*shot, accumulate=False)
    note = "" if multiplied[1:] != (t, x, y) else "  // steps x 0.01 lands there too"
    # Nine significant digits read back as the same float32.
    print("ShotCase{%s, %d, %.9gf, %.9gf, %.9gf},%s" % (
        ", ".join("%.9gf" % v for v in shot), steps, t, x, y, note))
