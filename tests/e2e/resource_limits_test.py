#!/usr/bin/env python3
"""The window with few resources, under a window manager on a virtual X display. The program is
started with its address space limited to each of a range of sizes, from too small to open a
window to enough for everything, and switched to the whole screen and back (F11, Alt+Enter) and
resized. At every size it either goes on (and then ends with status 0 when its window is
closed) or ends with status 1 and one line saying what failed; it never dies of a signal. With
too few files allowed to open the window, it says so of the display instead of claiming there is
none.

    resource_limits_test.py PROGRAM

Exits 77 (skipped) when Xvfb, xdotool or openbox is missing, or when the program cannot start
with its address space limited at all (the sanitizers reserve more than any limit allows).
"""

import os
import resource
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no cache of the other tests' modules in the source tree
from under_xvfb import Skip, run_under_xvfb
from window_manager_test import MANAGED_TOOLS, WindowManagerDisplay, start_window_manager
from window_test import Failure
DISPLAY_SIZE = (1920, 1200)
LIMITS_KIB = range(24000, 64001, 4000)
ROOMY_KIB = 400000
STEP_SECONDS = 0.5
START_SECONDS = 30.0


def limited(which, value):
    def limit():
        resource.setrlimit(which, (value, value))
    return limit


def find_window(env, process):
    """The program's window, or None once the program has ended without one."""
    deadline = time.monotonic() + START_SECONDS
    while time.monotonic() < deadline and process.poll() is None:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^QUADRAKE"],
                               env=env, capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.05)
    if process.poll() is None:
        raise Failure("no window within %g s" % START_SECONDS)
    return None


def play(program, env, display, work, limit, layout_changes=True):
    """Runs the program with the given limit; returns its status and standard error."""
    process = subprocess.Popen([program], env=env, cwd=work, preexec_fn=limit,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        window = find_window(env, process)
        if window is not None and layout_changes:
            steps = [("key", "F11"), ("key", "F11"), ("key", "alt+Return"), ("key", "alt+Return"),
                     ("windowsize", window, "1900", "1150"), ("windowsize", window, "700", "500")]
            for step in steps:
                if process.poll() is not None:
                    break
                subprocess.run(["xdotool", *step], env=env, capture_output=True)
                time.sleep(STEP_SECONDS)
        if process.poll() is None:
            display.send_close(window)
        return process.wait(timeout=20), process.stderr.read()
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def run(program, env, display_name, work):
    display = WindowManagerDisplay(display_name)
    manager = start_window_manager(env, display)
    try:
        status, errors = play(program, env, display, work, limited(resource.RLIMIT_AS, ROOMY_KIB * 1024),
                              layout_changes=False)
        if status != 0:
            raise Skip("the program does not start with its address space limited: " + errors.strip())
        for kib in LIMITS_KIB:
            status, errors = play(program, env, display, work, limited(resource.RLIMIT_AS, kib * 1024))
            said = errors.splitlines()[-1] if errors else ""
            print("%d KiB: status %d %s" % (kib, status, said))
            if status < 0:
                raise Failure("at %d KiB the program died of signal %d" % (kib, -status))
            if status == 1 and (not said.startswith("quadrake: ") or "no display" in said):
                raise Failure("at %d KiB the program ended without saying what failed: %r" % (kib, errors))
            if status not in (0, 1):
                raise Failure("at %d KiB the program ended with status %d: %s" % (kib, status, errors))
        # Standard input, output and error, and one file more: not enough for the display's connection.
        status, errors = play(program, env, display, work, limited(resource.RLIMIT_NOFILE, 4))
        print("4 open files: status %d %s" % (status, errors.strip()))
        if status != 1 or "on the display " + display_name not in errors:
            raise Failure("with 4 open files the program said %r (status %d)" % (errors, status))
    finally:
        manager.terminate()
        manager.wait()
        display.close()


def check(args, display):
    program = os.path.abspath(args[0])
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
    with tempfile.TemporaryDirectory(prefix="quadrake-memory-") as work:
        run(program, env, display, work)


def main():
    return run_under_xvfb(__doc__, DISPLAY_SIZE, check, tools=MANAGED_TOOLS)


if __name__ == "__main__":
    sys.exit(main())
