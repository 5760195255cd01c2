#!/usr/bin/env python3
"""The measurement scripts of bench/measure/ as a newcomer runs them, on a virtual X display that
this test starts and hands them: a build folder given relative to the current directory, the
display and its running X server taken from QUADRAKE_MEASURE_DISPLAY, and the game's window found
after its title has already changed from "QUADRAKE" to "QUADRAKE - main menu".

    measure_test.py PROGRAM      PROGRAM is BUILD_DIR/bin/quadrake

Only that the scripts run is checked, not their figures (a loaded or sanitized build may miss the
limits). Exits 77 (skipped) when Xvfb or xdotool is missing.
"""

import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no cache of the imported scripts in the source tree
from window_test import Failure, poll
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from xvfb import start_xvfb
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench", "measure"))
import xdisplay

SKIPPED = 77
DISPLAY_SIZE = (1400, 1000)
LAUNCH = os.path.join(HERE, "..", "..", "bench", "measure", "launch.py")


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


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    for tool, package in {"Xvfb": "xvfb", "xdotool": "xdotool"}.items():
        if shutil.which(tool) is None:
            print("SKIP: %s is not installed (Debian package %s)" % (tool, package))
            return SKIPPED
    program = os.path.abspath(sys.argv[1])
    xvfb, display = start_xvfb(DISPLAY_SIZE)
    try:
        check_relative_build_folder_on_the_given_display(os.path.dirname(os.path.dirname(program)), display)
        check_window_found_after_its_title_changed(program, display)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    finally:
        xvfb.terminate()
        xvfb.wait()
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
