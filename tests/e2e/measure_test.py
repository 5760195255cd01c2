#!/usr/bin/env python3
"""The measurement scripts of bench/measure/ as a newcomer runs them, on a virtual X display that
this test starts and hands them: a build folder given relative to the current directory, the
display and its running X server taken from QUADRAKE_MEASURE_DISPLAY, and the game's window found
after its title has already changed from "QUADRAKE" to "QUADRAKE - main menu".

    measure_test.py PROGRAM      PROGRAM is BUILD_DIR/bin/quadrake

Only that the scripts run and print their figures as shares of what they are measured against
is checked, not the figures themselves (a loaded or sanitized build may miss the limits). Exits 77
(skipped) when Xvfb or xdotool is missing.
"""

import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # no cache of the imported scripts in the source tree
from window_test import Failure, poll
HERE = os.path.dirname(os.path.abspath(__file__))
from under_xvfb import run_under_xvfb
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench", "measure"))
import xdisplay

DISPLAY_SIZE = (1400, 1000)
LAUNCH = os.path.join(HERE, "..", "..", "bench", "measure", "launch.py")
LATENCY = os.path.join(HERE, "..", "..", "bench", "measure", "latency.py")
NUMBER = r"([0-9]+(?:\.[0-9]+)?)"


def measure(script, build_dir, display, *arguments):
    env = dict(os.environ, QUADRAKE_MEASURE_DISPLAY=display)
    done = subprocess.run([sys.executable, script, build_dir, *arguments], env=env, capture_output=True,
                          text=True, timeout=120)
    return done.stdout + done.stderr


def figure(output, pattern, what):
    """The numbers of the first line that matches pattern (NUMBER for each)."""
    found = re.search(pattern.replace("#", NUMBER), output)
    if not found:
        raise Failure("no %s in the output:\n%s" % (what, output))
    return [float(number) for number in found.groups()]


def check_share(numerator, denominator, share, what, output):
    """The printed share is the quotient of the printed figures, as far as their places (at least
    one decimal each) show it."""
    quotient = numerator / denominator
    if abs(quotient - share) > quotient * (0.051 / numerator + 0.051 / denominator) + 0.051:
        raise Failure("%s: %.2f / %.2f is not %.2f:\n%s" % (what, numerator, denominator, share, output))


def check_relative_build_folder_on_the_given_display(build_dir, display):
    """launch.py with the build folder relative to its current directory measures on the display
    it is given, and starts no X server of its own."""
    parent, name = os.path.split(build_dir)
    env = dict(os.environ, QUADRAKE_MEASURE_DISPLAY=display)
    done = subprocess.run([sys.executable, LAUNCH, name, "--runs", "1"], cwd=parent, env=env,
                          capture_output=True, text=True, timeout=60)
    if "median:" not in done.stdout:
        raise Failure("launch.py %s (in %s) did not measure:\n%s%s" % (name, parent, done.stdout, done.stderr))
    if "display %s (from QUADRAKE_MEASURE_DISPLAY)" % display not in done.stdout:
        raise Failure("launch.py did not measure on the display it was given:\n" + done.stdout)


def check_launch_against_its_own_start_and_a_peer(build_dir, program, display):
    """launch.py times --version and a peer (here the game itself, found by its menu's title) in
    the same run, and prints the launch against each."""
    output = measure(LAUNCH, build_dir, display, "--runs", "1", "--peer", program, "--peer-title",
                     "QUADRAKE - main menu")
    menu, limit, of_limit = figure(output, r"menu frame # ms; max menu frame [0-9.]+ ms \(limit # ms: # of it\)",
                                   "menu frame against its limit")
    check_share(menu, limit, of_limit, "the launch against its limit", output)
    version, of_version = figure(output, r"--version, start to exit: median # ms .*menu frame / --version: #",
                                 "--version's time")
    check_share(menu, version, of_version, "the launch against --version", output)
    if not version < menu:
        raise Failure("--version (%.1f ms) took longer than the launch to the menu (%.1f ms):\n%s" % (
            version, menu, output))
    peer, of_peer = figure(output, r"peer 'QUADRAKE - main menu': median .* first frame that stays # ms; "
                           r"menu frame / peer: #", "the peer's launch")
    check_share(menu, peer, of_peer, "the launch against the peer", output)


def check_latency_against_the_refresh(build_dir, display):
    """latency.py prints each kind of move as a share of the display's refresh."""
    output = measure(LATENCY, build_dir, display, "--moves", "2")
    refresh, = figure(output, r"display refresh # ms", "refresh")
    for kind in ("at rest:", "after frame:"):
        median, worst, of_median, of_worst = figure(
            output, kind + r" +median +# ms +max +# ms +\(# and # refreshes\)", kind + " moves")
        check_share(median, refresh, of_median, kind + " median against the refresh", output)
        check_share(worst, refresh, of_worst, kind + " max against the refresh", output)


def check_window_found_after_its_title_changed(program, display):
    """The window search finds the game's window by the title the main menu gives it."""
    env = dict(os.environ, DISPLAY=display)
    env.pop("SDL_VIDEODRIVER", None)
    game = subprocess.Popen([program], env=env, cwd=os.path.dirname(program))
    x = xdisplay.Display(display)
    try:
        def titled():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^QUADRAKE - main menu$"],
                                   env=env, capture_output=True, text=True).stdout.split()
            return int(found[0]) if found else None
        menu_window = poll("the window titled for the main menu", titled)
        try:
            window, _ = xdisplay.wait_for_window(x, timeout=2)
        except RuntimeError as error:
            raise Failure("the measurements' window search: %s" % error) from None
        if window != menu_window:
            raise Failure("the window search found window %d, not the game's %d" % (window, menu_window))
    finally:
        x.close()
        game.terminate()
        game.wait(timeout=10)


def check(args, display):
    program = os.path.abspath(args[0])
    build_dir = os.path.dirname(os.path.dirname(program))
    check_relative_build_folder_on_the_given_display(build_dir, display)
    check_launch_against_its_own_start_and_a_peer(build_dir, program, display)
    check_latency_against_the_refresh(build_dir, display)
    check_window_found_after_its_title_changed(program, display)


def main():
    return run_under_xvfb(__doc__, DISPLAY_SIZE, check)


if __name__ == "__main__":
    sys.exit(main())
