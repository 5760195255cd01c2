#!/usr/bin/env python3
"""Delay from a mouse move to the frame that shows the new aim, in the real window on a virtual
display, during the first turn of a battle.

    latency.py BUILD_DIR [--moves N] [--env NAME=VALUE]...

The pointer is moved by the X test extension, as a real mouse moves it, and the time is taken when
the X server has done the move. From then on the window's read-out of the aim angles (text rows 2
and 3, drawn in the same pass as the aim line and so shown in the same frame) is read over and
over until it changes; the end of that read is the time of the frame. The frame came at most one
read (the resolution, printed) earlier.

Two kinds of move, alternately:
  at rest      the mouse had been still for a while, the last frame long past;
  after frame  the move comes 0 to 20 ms after the frame of the move before, the frame pacing's
               worst case: a frame may be held back until one display refresh after the last one.
The limit for both is one display refresh plus 2 ms, and moves at rest have a median limit of
4 ms; every figure is also printed as a share of the refresh. Exit status 1 when a limit is missed.
"""

import random
import statistics
import sys
import time
import os

import xdisplay

MARGIN_S = 0.002
REST_MEDIAN_LIMIT_S = 0.004
REST_S = 0.08
AFTER_FRAME_S = (0.0, 0.020)
TIMEOUT_S = 1.0
# The angle read-outs: the first 30 of 80 columns of text rows 2 and 3 of the 640x480 screen.
READOUT = (0.0, 16 / 480, 240 / 640, 32 / 480)
# Two pointer positions (fractions of the window) with different aims.
POINTS = ((0.30, 0.55), (0.55, 0.35), (0.45, 0.70), (0.20, 0.30))


def readout_area(game):
    x, y, w, h = game.area
    fx, fy, fw, fh = READOUT
    return x + int(fx * w), y + int(fy * h), max(1, int(fw * w)), max(1, int(fh * h))


def move_and_time(game, area, point):
    """Moves the pointer; the seconds until the read-out changes and the length of the read that
    saw it."""
    before = game.x.grab(area)
    game.x.move_pointer(*game.picture_point(*point))
    moved = time.perf_counter()
    while True:
        start = time.perf_counter()
        picture = game.x.grab(area)
        end = time.perf_counter()
        if picture != before:
            return end - moved, end - start
        if end - moved > TIMEOUT_S:
            raise RuntimeError("the aim read-out did not change within %.0f s" % TIMEOUT_S)


def main():
    parser = xdisplay.argument_parser(__doc__)
    parser.add_argument("--moves", type=int, default=40, help="moves of each kind")
    options = parser.parse_args()
    program = os.path.join(options.build_dir, "bin", "quadrake")

    at_rest, after_frame, reads = [], [], []
    with xdisplay.measurement_display() as (x, _):
        rate = xdisplay.display_refresh_rate(x.name)
        refresh = 1 / (rate or 60)
        limit = refresh + MARGIN_S
        env = xdisplay.program_environment(x.name, options.env)
        with xdisplay.Game(program, env, x, xdisplay.BATTLE_DEMO) as game:
            game.wait_for_screen("battle")
            area = readout_area(game)
            game.wait_until_still(area)
            for i in range(options.moves):
                time.sleep(REST_S)
                latency, read = move_and_time(game, area, POINTS[(2 * i) % len(POINTS)])
                at_rest.append(latency)
                reads.append(read)
                delay = random.uniform(*AFTER_FRAME_S)
                time.sleep(delay)
                latency, read = move_and_time(game, area, POINTS[(2 * i + 1) % len(POINTS)])
                after_frame.append((latency, delay))
                reads.append(read)

    print("display refresh %.2f ms (%s); limit %.2f ms; read resolution median %.2f ms, max %.2f ms" % (
        refresh * 1000, "%d Hz reported" % rate if rate else "none reported, the window's 60 Hz",
        limit * 1000, statistics.median(reads) * 1000, max(reads) * 1000))
    ms = lambda values: [v * 1000 for v in values]
    rest = ms(at_rest)
    soon = ms(latency for latency, _ in after_frame)
    refresh_ms = refresh * 1000
    for kind, values in (("at rest:    ", rest), ("after frame:", soon)):
        print("%s median %6.2f ms  max %6.2f ms  (%.2f and %.2f refreshes)  over the limit %d of %d" % (
            kind, statistics.median(values), max(values), statistics.median(values) / refresh_ms,
            max(values) / refresh_ms, sum(v > limit * 1000 for v in values), len(values)))
    print("at rest: median limit %.1f ms, %.2f of it" % (
        REST_MEDIAN_LIMIT_S * 1000, statistics.median(rest) / (REST_MEDIAN_LIMIT_S * 1000)))
    worst = max(after_frame)
    print("worst move after a frame: %.2f ms, sent %.1f ms after the frame before" % (
        worst[0] * 1000, worst[1] * 1000))
    held = max(rest + soon) <= limit * 1000 and statistics.median(rest) <= REST_MEDIAN_LIMIT_S * 1000
    return 0 if held else 1


if __name__ == "__main__":
    sys.exit(main())
