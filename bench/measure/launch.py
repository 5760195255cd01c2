#!/usr/bin/env python3
"""Time from launch to the first presented menu frame, in the real window on a virtual display,
against the start of the same program that only prints its version, and against a peer game.

    launch.py BUILD_DIR [--runs N] [--env NAME=VALUE]... [--peer COMMAND --peer-title TITLE]

Each run starts bin/quadrake, the classic game (no options), then the same in extras mode
(--extras, its kept settings in a folder of the measurement's own), and, from the moment just
before each is started, watches
the screen: first until the game's window is mapped, then, by reading a band across the middle
of the window over and over, until the band shows the menu as it finally stays. The time of a
frame is the end of the read that first saw it; the read before it had not, so the frame came at
most one read's time (the resolution, printed) earlier.

In the same run, after each launch, `bin/quadrake --version` is timed from its start to its exit:
the cost of starting the process at all, which the launch cannot go below. With --peer, each run
also launches that command and times its window (found by its title, TITLE) the same way, to
the first picture of its band that stays.

The limit is a median of 30 ms to the menu frame in each mode; exit status 1 when a median misses
it.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

import xdisplay

LIMIT_MS = 30
SETTLE_S = 0.5      # the picture counts as final once the band has not changed for this long
BAND_ROWS = 16
SETTLE_TIMEOUT_S = 10


def one_launch(command, env, cwd, x, title, is_title):
    """(window mapped, first final frame, read resolution) in ms from the launch, and the window's
    size; the band's final picture is returned too."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window, mapped = xdisplay.wait_for_window(x, title=title, is_title=is_title)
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
            if after - start > SETTLE_TIMEOUT_S:
                raise RuntimeError("the window of %s did not come to rest" % title)
        final = frames[-1][2]
        first = next(i for i, frame in enumerate(frames) if frame[2] == final)
        seen = frames[first][1]
        resolution = frames[first][1] - frames[first][0]
        return (mapped - start) * 1000, (seen - start) * 1000, resolution * 1000, (ww, wh), final
    finally:
        process.terminate()
        try:
            process.wait(timeout=2)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def game_launch(program, options, env, x):
    mapped, seen, resolution, size, final = one_launch([program, *options], env, os.path.dirname(program), x,
                                                       xdisplay.GAME_TITLE, xdisplay.is_game_title)
    if xdisplay.non_black_share(final) < 0.2:
        raise RuntimeError("the window never showed the menu")
    return mapped, seen, resolution, size


def peer_launch(command, title, env, x):
    mapped, seen, resolution, size, _ = one_launch(command, env, None, x, title, lambda name: name == title)
    return mapped, seen, resolution, size


def version_run(program, env):
    """Milliseconds from the start of `program --version` to its exit."""
    start = time.perf_counter()
    subprocess.run([program, "--version"], env=env, cwd=os.path.dirname(program), stdout=subprocess.DEVNULL,
                   check=True)
    return (time.perf_counter() - start) * 1000


def main():
    parser = xdisplay.argument_parser(__doc__)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--peer", help="a peer game's command line, launched the same way in each run")
    parser.add_argument("--peer-title", help="the title of the peer's window")
    options = parser.parse_args()
    if bool(options.peer) != bool(options.peer_title):
        parser.error("--peer and --peer-title go together")
    program = os.path.join(options.build_dir, "bin", "quadrake")

    runs, extras_runs, versions, peers = [], [], [], []
    with xdisplay.measurement_display() as (x, _), tempfile.TemporaryDirectory() as config:
        env = xdisplay.program_environment(x.name, options.env)
        extras_env = dict(env, XDG_CONFIG_HOME=config)
        peer_env = xdisplay.program_environment(x.name)
        for _ in range(options.runs):
            runs.append(game_launch(program, [], env, x))
            extras_runs.append(game_launch(program, ["--extras"], extras_env, x))
            versions.append(version_run(program, env))
            if options.peer:
                peers.append(peer_launch(options.peer.split(), options.peer_title, peer_env, x))
    for mode, launches in (("classic", runs), ("extras ", extras_runs)):
        for mapped, seen, resolution, size in launches:
            print("%s: window mapped %6.1f ms   menu frame %6.1f ms   (read resolution %.2f ms, window %dx%d)" % (
                mode, mapped, seen, resolution, *size))
    for mapped, seen, resolution, size in peers:
        print("peer '%s': window mapped %6.1f ms   first frame that stays %6.1f ms   (read resolution %.2f ms,"
              " window %dx%d)" % (options.peer_title, mapped, seen, resolution, *size))
    median = statistics.median(run[1] for run in runs)
    extras_median = statistics.median(run[1] for run in extras_runs)
    version = statistics.median(versions)
    for mode, launches, mode_median in (("", runs, median), ("extras mode ", extras_runs, extras_median)):
        print("%smedian: window mapped %.1f ms, menu frame %.1f ms; max menu frame %.1f ms (limit %d ms: %.2f of it)" % (
            mode, statistics.median(run[0] for run in launches), mode_median, max(run[1] for run in launches),
            LIMIT_MS, mode_median / LIMIT_MS))
    print("--version, start to exit: median %.1f ms (min %.1f, max %.1f); menu frame / --version: %.1f" % (
        version, min(versions), max(versions), median / version))
    if peers:
        peer = statistics.median(run[1] for run in peers)
        print("peer '%s': median window mapped %.1f ms, first frame that stays %.1f ms; menu frame / peer: %.2f" % (
            options.peer_title, statistics.median(run[0] for run in peers), peer, median / peer))
    return 0 if max(median, extras_median) <= LIMIT_MS else 1


if __name__ == "__main__":
    sys.exit(main())
