#!/usr/bin/env python3
"""Processor use of a waiting game in the real window on a virtual display: in the main menu, and
in the first turn of a battle with the mouse at rest.

    idle_cpu.py BUILD_DIR [--seconds S] [--env NAME=VALUE]...

For each, the game is started, left to settle, and its processor time (user + system, all threads,
from /proc/PID/stat, in clock ticks) is read over S seconds (default 5); the threads' schedstat gives
the same in nanoseconds. The X server's share over the same seconds is shown beside it. The limit is
2% of one core; exit status 1 when the game uses more.
"""

import os
import sys
import time

import xdisplay

LIMIT_PERCENT = 2
SETTLE_S = 1.5


def measure(game, xvfb_pid, seconds):
    before = (xdisplay.processor_seconds(game.process.pid), xdisplay.run_seconds(game.process.pid),
              xdisplay.processor_seconds(xvfb_pid))
    start = time.perf_counter()
    time.sleep(seconds)
    wall = time.perf_counter() - start
    after = (xdisplay.processor_seconds(game.process.pid), xdisplay.run_seconds(game.process.pid),
             xdisplay.processor_seconds(xvfb_pid))
    return [(b - a) / wall * 100 for a, b in zip(before, after)]


def main():
    parser = xdisplay.argument_parser(__doc__)
    parser.add_argument("--seconds", type=float, default=5)
    options = parser.parse_args()
    program = os.path.join(options.build_dir, "bin", "quadrake")

    xvfb, display = xdisplay.start_xvfb()
    x = xdisplay.Display(display)
    env = xdisplay.program_environment(display, options.env)
    failed = False
    try:
        for label, demo, screen in (("main menu", None, "menu"),
                                    ("turn, mouse at rest", xdisplay.BATTLE_DEMO, "battle")):
            with xdisplay.Game(program, env, x, demo) as game:
                game.wait_for_screen(screen)
                time.sleep(SETTLE_S)
                game_stat, game_sched, server = measure(game, xvfb.pid, options.seconds)
            within = game_stat < LIMIT_PERCENT and game_sched < LIMIT_PERCENT
            failed |= not within
            print("%-20s game %5.2f%% of a core (stat), %5.2f%% (schedstat); X server %5.2f%%  %s" % (
                label + ":", game_stat, game_sched, server, "ok" if within else "MISSES the 2% limit"))
    finally:
        x.close()
        xvfb.kill()
        xvfb.wait()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
