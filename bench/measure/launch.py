#!/usr/bin/env python3
"""Time from launch to the first presented menu frame, in the real window on a virtual display.

    launch.py BUILD_DIR [--runs N] [--env NAME=VALUE]...

Each run starts bin/quadrake (no options) and, from the moment just before it is started, watches
the screen: first until the game's window is mapped, then, by reading a band across the middle
of the window over and over, until the band shows the menu as it finally stays. The time of a
frame is the end of the read that first saw it; the read before it had not, so the frame came at
most one read's time (the resolution, printed) earlier. The limit is 100 ms; exit status 1 when
the median misses it.
"""

import os
import statistics
import subprocess
import sys
import time

import xdisplay

LIMIT_MS = 100
SETTLE_S = 0.5      # the menu counts as final once the band has not changed for this long
BAND_ROWS = 16


def one_launch(program, env, x):
    start = time.perf_counter()
    game = subprocess.Popen([program], env=env, cwd=os.path.dirname(program))
    try:
        window, mapped = xdisplay.wait_for_window(x)
        wx, wy, ww, wh = x.area(window)
        band = (wx, wy + wh // 2 - BAND_ROWS // 2, ww, BAND_ROWS)
        frames = []   # (time the read began, time it ended, what it saw), a new entry at each change
        last_change = time.perf_counter()
        while time.perf_counter() - last_change < SETTLE_S:
            before = time.perf_counter()
            picture = x.grab(band)
            after = time.perf_counter()
            if not frames or picture != frames[-1][2]:
                frames.append((before, after, picture))
                last_change = after
        final = frames[-1][2]
        if xdisplay.non_black_share(final) < 0.2:
            raise RuntimeError("the window never showed the menu")
        first = next(i for i, frame in enumerate(frames) if frame[2] == final)
        seen = frames[first][1]
        resolution = frames[first][1] - frames[first][0]
        return (mapped - start) * 1000, (seen - start) * 1000, resolution * 1000, (ww, wh)
    finally:
        game.terminate()
        game.wait(timeout=10)


def main():
    parser = xdisplay.argument_parser(__doc__)
    parser.add_argument("--runs", type=int, default=10)
    options = parser.parse_args()
    program = os.path.join(options.build_dir, "bin", "quadrake")

    with xdisplay.measurement_display() as (x, _):
        env = xdisplay.program_environment(x.name, options.env)
        runs = [one_launch(program, env, x) for _ in range(options.runs)]
    for mapped, seen, resolution, size in runs:
        print("window mapped %6.1f ms   menu frame %6.1f ms   (read resolution %.2f ms, window %dx%d)" % (
            mapped, seen, resolution, *size))
    median = statistics.median(run[1] for run in runs)
    print("median: window mapped %.1f ms, menu frame %.1f ms; max menu frame %.1f ms (limit %d ms)" % (
        statistics.median(run[0] for run in runs), median, max(run[1] for run in runs), LIMIT_MS))
    return 0 if median < LIMIT_MS else 1


if __name__ == "__main__":
    sys.exit(main())
