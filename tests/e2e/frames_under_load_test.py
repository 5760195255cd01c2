#!/usr/bin/env python3
"""Frames during the shots on a machine with every core busy. A busy loop runs on each core while
a demo of the classic game at --pace 1 fires two shots: player 1's missile (a flight of 173
steps, then the blast of a miss) and player 2's onto itself (the blast of a hit). The window's
trace of what it shows (QUADRAKE_FRAME_TRACE) must have a frame at least every 50 ms from the
moment each shot is fired to the end of its blast, and each shot must last its nominal time (the
sum of its pauses) within 2%.

    frames_under_load_test.py PROGRAM

Exits 77 (skipped) when Xvfb or xdotool is missing.
"""

import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache of the shared modules in the source tree
from under_xvfb import Failure, demo_folder, run_under_xvfb

LONGEST_GAP_S = 0.050
LENGTH_SHARE = 0.02
# The busy loops end by themselves after this long, should the test itself be killed.
LOAD_SECONDS = 90
BUSY_LOOP = "import time\nend = time.monotonic() + %d\nwhile time.monotonic() < end: pass\n" % LOAD_SECONDS
# START; player 1 turns its power down to 10 and fires 60 degrees up and 45 degrees round, into
# the grid away from everybody (a flight of 173 steps of 10 ms, then the blast of a miss: 100
# steps of 12.5 ms); player 2 turns its power down to 0 and hits itself (2001 steps of 2 ms).
DEMO = "".join(["wait 300\nclick 130 146\nwait 1000\nmouse 80 320\n", "key -\nwait 20\n" * 50,
                "wait 1000\nclick 80 320\nwait 4000\n", "key -\nwait 20\n" * 150,
                "wait 1000\nclick 80 320\nwait 6000\n"])
# Each shot and the sum of its pauses: they are these only where the game took every key of the
# demo in its player's turn.
SHOTS = (("player 1 fires", 173 * 0.010 + 100 * 0.0125), ("player 2 fires", 0.010 + 2001 * 0.002))


def read_trace(path):
    """The trace's lines as (time, kind, rest)."""
    lines = []
    with open(path) as trace:
        for line in trace:
            time, kind, *rest = line.rstrip("\n").split(" ", 2)
            lines.append((float(time), kind, rest[0] if rest else ""))
    return lines


def shot_of(lines, shot):
    """The frames' times, the nominal length of the pauses and the time from the shot's status to
    the end of its last pause: everything from the status that names the shot to the next status."""
    begin = next((i for i, line in enumerate(lines) if line[1:] == ("status", shot)), None)
    if begin is None:
        raise Failure("the trace never says %r" % shot)
    start = lines[begin][0]
    frames, nominal, end = [], 0.0, None
    for time, kind, rest in lines[begin + 1:]:
        if kind == "status":
            break
        if kind == "frame":
            frames.append(time)
        elif kind == "pause":
            nominal += float(rest)
            end = time
    if end is None:
        raise Failure("%r made no pause" % shot)
    return start, [t for t in frames if t <= end], nominal, end


def checked_shot(lines, shot, pauses):
    """What the trace shows of the shot, once it has held its pauses, its frames and its length."""
    start, frames, nominal, end = shot_of(lines, shot)
    if abs(nominal - pauses) > 1e-6:
        raise Failure("%s: its pauses add up to %.3f s, not %.3f s" % (shot, nominal, pauses))
    times = [start] + frames + [end]
    gap, at = max((b - a, a - start) for a, b in zip(times, times[1:]))
    if gap > LONGEST_GAP_S:
        raise Failure("%s: no frame for %.0f ms from %.3f s into the shot (%d frames in %.3f s)"
                      % (shot, gap * 1000, at, len(frames), end - start))
    if abs((end - start) - nominal) > LENGTH_SHARE * nominal:
        raise Failure("%s: the shot lasted %.3f s, its pauses %.3f s" % (shot, end - start, nominal))
    return "%s: %d frames in %.3f s (nominal %.3f s), the longest gap %.1f ms" % (
        shot, len(frames), end - start, nominal, gap * 1000)


def check(args, display):
    program = os.path.abspath(args[0])
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
    with tempfile.TemporaryDirectory() as work:
        env["QUADRAKE_FRAME_TRACE"] = os.path.join(work, "trace.txt")
        script = demo_folder(work, program, DEMO)
        cores = len(os.sched_getaffinity(0))  # the cores the game may run on
        loops = [subprocess.Popen([sys.executable, "-c", BUSY_LOOP]) for _ in range(cores)]
        try:
            done = subprocess.run([program, "--pace", "1", "--seed", "7", "--script", script], env=env, cwd=work,
                                  capture_output=True, text=True, timeout=60)
        finally:
            for loop in loops:
                loop.kill()
            for loop in loops:
                loop.wait()
        if done.returncode != 0:
            raise Failure("the game ended with status %d: %s" % (done.returncode, done.stderr))
        lines = read_trace(env["QUADRAKE_FRAME_TRACE"])
    return "OK with %d busy loops: %s" % (cores, "; ".join(checked_shot(lines, shot, pauses) for shot, pauses in SHOTS))


def main():
    return run_under_xvfb(__doc__, (3840, 2160), check)


if __name__ == "__main__":
    sys.exit(main())
