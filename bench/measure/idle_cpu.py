#!/usr/bin/env python3
"""Processor use and wake-ups of a waiting game in the real window on a virtual display: in the
main menu, and in the first turn of a battle with the mouse at rest; beside a peer game waiting in
its own first window, in the same run.

    idle_cpu.py BUILD_DIR [--seconds S] [--env NAME=VALUE]... [--peer COMMAND --peer-title TITLE]

For each, the game is started, left to settle, and over S seconds (default 20) its processor time
(user + system, all threads: /proc/PID/stat in clock ticks and the threads' schedstat in
nanoseconds) and its wake-ups (the voluntary context switches of all its threads, from
/proc/PID/task/*/status) are read. The X server's share over the same seconds is shown beside it
when the measurement started the server itself. The limits are 0.1% of one core and 5 wake-ups a
second; exit status 1 when the game misses one.
"""

import os
import subprocess
import sys
import time

import xdisplay

LIMIT_PERCENT = 0.1
LIMIT_WAKEUPS = 5
SETTLE_S = 1.5


def wakeups(pid):
    """The voluntary context switches of all the process's threads so far."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/status" % (pid, task)) as status:
                total += next(int(line.split()[1]) for line in status if line.startswith("voluntary_ctxt_switches"))
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def measure(pid, server, seconds):
    """The process's share of a core by stat and by schedstat, its wake-ups a second, and the X
    server's share by stat (None for a server not started here)."""
    def read():
        return (xdisplay.processor_seconds(pid) * 100, xdisplay.run_seconds(pid) * 100, wakeups(pid),
                xdisplay.processor_seconds(server.pid) * 100 if server else 0)
    before = read()
    start = time.perf_counter()
    time.sleep(seconds)
    wall = time.perf_counter() - start
    after = read()
    stat, sched, woken, server_share = [(b - a) / wall for a, b in zip(before, after)]
    return stat, sched, woken, server_share if server else None


def report(label, figures, limits=True):
    stat, sched, woken, server_share = figures
    within = stat <= LIMIT_PERCENT and sched <= LIMIT_PERCENT and woken <= LIMIT_WAKEUPS
    verdict = ("ok" if within else "MISSES a limit (%g%% of a core, %d wake-ups a second)" % (
        LIMIT_PERCENT, LIMIT_WAKEUPS)) if limits else "(peer)"
    print("%-28s %6.3f%% of a core (stat), %6.3f%% (schedstat), %6.1f wake-ups/s; X server %s  %s" % (
        label + ":", stat, sched, woken, "not started here" if server_share is None else "%5.2f%%" % server_share,
        verdict))
    return within


def main():
    parser = xdisplay.argument_parser(__doc__)
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--peer", help="a peer game's command line, measured waiting in its first window")
    parser.add_argument("--peer-title", help="the title of the peer's window")
    options = parser.parse_args()
    if bool(options.peer) != bool(options.peer_title):
        parser.error("--peer and --peer-title go together")
    program = os.path.join(options.build_dir, "bin", "quadrake")

    failed = False
    with xdisplay.measurement_display() as (x, server):
        env = xdisplay.program_environment(x.name, options.env)
        for label, demo, screen in (("main menu", None, "menu"),
                                    ("turn, mouse at rest", xdisplay.BATTLE_DEMO, "battle")):
            with xdisplay.Game(program, env, x, demo) as game:
                game.wait_for_screen(screen)
                time.sleep(SETTLE_S)
                failed |= not report(label, measure(game.process.pid, server, options.seconds))
        if options.peer:
            peer = subprocess.Popen(options.peer.split(), env=xdisplay.program_environment(x.name),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                xdisplay.wait_for_window(x, title=options.peer_title, is_title=lambda name: name == options.peer_title)
                time.sleep(SETTLE_S)
                report("peer '%s'" % options.peer_title, measure(peer.pid, server, options.seconds), limits=False)
            finally:
                peer.terminate()  # XScorch asks before it ends: killed when it has not ended soon
                try:
                    peer.wait(timeout=2)
                except subprocess.TimeoutExpired:
                    peer.kill()
                    peer.wait()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
