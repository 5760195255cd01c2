#!/usr/bin/env python3
"""The pace of a missile flight and of both blasts in the real window at --pace 1, on an idle
machine and on one whose every core runs a busy loop at nice 0.

    pace.py BUILD_DIR [--load N] [--env NAME=VALUE]...

Plays one game as a demo in the window of quadrake_pace_probe (the game with its waits timed) on
a virtual display: player 1 fires a missile that lands in the grid, away from everybody (a flight,
then the blast of a miss), then player 2 fires with power 0 onto itself (the blast of a hit). The
probe reports every run of equal waits; this prints them against their nominal lengths, which
must hold within 5%. The window's trace of its frames (QUADRAKE_FRAME_TRACE) gives, for each
shot from its title ("player N fires") to the end of its last pause, the frames shown, the
longest time without one (at most 50 ms) and the shot's length against the sum of its pauses
(within 2%). Exit status 1 when one does not hold.
"""

import os
import subprocess
import sys
import tempfile

import xdisplay

SEED = "7"
LIMIT_PERCENT = 5
LIMIT_GAP_MS = 50
LIMIT_SHOT_PERCENT = 2
NAMES = {10: "missile flight (10 ms a step)", 12.5: "blast of a miss (100 x 12.5 ms)",
         2: "blast of a hit (2001 x 2 ms)"}


def demo_script():
    """START; player 1 at power 10 aims 60 degrees up and 45 degrees round and misses; player 2
    turns its power down to 0 and hits itself. Keys come slower than the turn's passes take them."""
    lines = ["wait 300", "click 130 146", "wait 1000", "mouse 80 320"]
    lines += ["key -", "wait 40"] * 50
    lines += ["wait 1000", "click 80 320", "wait 4000"]
    lines += ["key -", "wait 40"] * 150
    lines += ["wait 1000", "click 80 320", "wait 6000", "mouse 0 0"]
    return "\n".join(lines) + "\n"


def shots(trace_path):
    """For each shot in the trace: its title, frames, longest gap (ms), length and nominal (ms)."""
    with open(trace_path) as trace:
        lines = [line.split(" ", 2) for line in trace.read().splitlines()]
    found, current = [], None
    for time_text, kind, *rest in lines:
        time_s = float(time_text)
        if kind == "status":
            current = None
            if rest[0].endswith(" fires"):
                current = {"title": rest[0], "start": time_s, "frames": [], "nominal": 0.0, "end": None}
                found.append(current)
        elif current is not None and kind == "frame":
            current["frames"].append(time_s)
        elif current is not None and kind == "pause":
            current["nominal"] += float(rest[0])
            current["end"] = time_s
    results = []
    for shot in found:
        times = [shot["start"]] + [t for t in shot["frames"] if t <= shot["end"]] + [shot["end"]]
        gap = max(b - a for a, b in zip(times, times[1:]))
        results.append((shot["title"], len(times) - 2, gap * 1000, (shot["end"] - shot["start"]) * 1000,
                        shot["nominal"] * 1000))
    return results


def run_probe(probe, env, script):
    done = subprocess.run([probe, script, SEED], env=env, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise RuntimeError("the probe failed: " + done.stderr.strip())
    rows = []
    for line in done.stdout.splitlines()[1:]:
        wait_ms, count, nominal, measured, deviation = line.split()
        rows.append((float(wait_ms), int(count), float(nominal), float(measured), float(deviation)))
    return rows


def start_load(count):
    return [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(count)]


def stop_load(loops):
    for loop in loops:
        loop.kill()
    for loop in loops:
        loop.wait()


def main():
    parser = xdisplay.argument_parser(__doc__)
    parser.add_argument("--load", type=int, default=os.cpu_count(),
                        help="busy loops under load (default: one a core)")
    options = parser.parse_args()
    probe = os.path.join(options.build_dir, "bin", "quadrake_pace_probe")

    failed = False
    with xdisplay.measurement_display() as (x, _), \
            tempfile.NamedTemporaryFile("w", suffix=".txt") as script:
        script.write(demo_script())
        script.flush()
        for label, loops in (("idle", 0), ("loaded, %d busy loops" % options.load, options.load)):
            env = xdisplay.program_environment(x.name, options.env)
            env["QUADRAKE_FRAME_TRACE"] = script.name + ".trace"
            load = start_load(loops)
            try:
                rows = run_probe(probe, env, script.name)
            finally:
                stop_load(load)
            print("%s:" % label)
            for wait_ms, count, nominal, measured, deviation in rows:
                within = abs(deviation) <= LIMIT_PERCENT
                failed |= not within
                print("  %-34s %5d waits  nominal %7.1f ms  measured %7.1f ms  %+6.2f%%  %s" % (
                    NAMES.get(wait_ms, "%g ms waits" % wait_ms), count, nominal, measured, deviation,
                    "ok" if within else "MISSES the 5% limit"))
            for title, frames, gap, length, nominal in shots(env["QUADRAKE_FRAME_TRACE"]):
                deviation = (length - nominal) / nominal * 100
                within = gap <= LIMIT_GAP_MS and abs(deviation) <= LIMIT_SHOT_PERCENT
                failed |= not within
                print("  %-34s %5d frames  longest gap %5.1f ms  shot %7.1f ms  nominal %7.1f ms  %+6.2f%%  %s" % (
                    title, frames, gap, length, nominal, deviation,
                    "ok" if within else "MISSES a limit (%d ms, %d%%)" % (LIMIT_GAP_MS, LIMIT_SHOT_PERCENT)))
            os.remove(env["QUADRAKE_FRAME_TRACE"])
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
