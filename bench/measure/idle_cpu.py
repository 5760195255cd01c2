#!/usr/bin/env python3
"""Processor use of a waiting game in the real window on a virtual display: in the main menu, and
in the first turn of a battle with the mouse at rest.

    idle_cpu.py BUILD_DIR [--seconds S] [--env NAME=VALUE]...

For each, the game is started, left to settle, and its processor time (user + system, all threads,
from /proc/PID/stat, in clock ticks) is read over S seconds (default 5); the threads' schedstat gives
the same in nanoseconds. The X server's share over the same seconds is shown beside it when the
measurement started the server itself. The limit is 2% of one core; exit status 1 when the game
uses more.
"""

import os
import sys
import time

import xdisplay

LIMIT_PERCENT = 2
SETTLE_S = 1.5


def measure(game, server, seconds):
    """The game's share of a core by stat and by schedstat, and the X server's by stat (None for a
    server not started here)."""
    def read():
        return (xdisplay.processor_seconds(game.process.pid), xdisplay.run_seconds(game.process.pid),
                xdisplay.processor_seconds(server.pid) if server else 0)
    before = read()
    start = time.perf_counter()
    time.sleep(seconds)
    wall = time.perf_counter() - start
    after = read()
    game_stat, game_sched, server_share = [(b - a) / wall * 100 for a, b in zip(before, after)]
    return game_stat, game_sched, server_share if server else None


def main():
    parser = xdisplay.argument_parser(__doc__)
    parser.add_argument("--seconds", type=float, default=5)
    options = parser.parse_args()
    program = os.path.join(options.build_dir, "bin", "quadrake")

    failed = False
    with xdisplay.measurement_display() as (x, server):
        env = xdisplay.program_environment(x.name, options.env)
        for label, demo, screen in (("main menu", None, "menu"),
                                    ("turn, mouse at rest", xdisplay.BATTLE_DEMO, "battle")):
            with xdisplay.Game(program, env, x, demo) as game:
                game.wait_for_screen(screen)
                time.sleep(SETTLE_S)
                game_stat, game_sched, server_share = measure(game, server, options.seconds)
            within = game_stat < LIMIT_PERCENT and game_sched < LIMIT_PERCENT
            failed |= not within
            print("%-20s game %5.2f%% of a core (stat), %5.2f%% (schedstat); X server %s  %s" % (
                label + ":", game_stat, game_sched,
                "not started here" if server_share is None else "%5.2f%%" % server_share,
                "ok" if within else "MISSES the 2% limit"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
