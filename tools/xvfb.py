"""A virtual X display (Xvfb) for the programs that run the game's real window: the window tests
(tests/e2e/) and the measurements (bench/measure/). They import it from here, the project's
folder of helpers that serve more than one part of it."""

import os
import subprocess


def start_xvfb(size):
    """Starts Xvfb on a free display number with a screen of size (width, height) and a black
    root window; returns the process and its display name."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % size, "-br", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        xvfb.kill()
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + number
