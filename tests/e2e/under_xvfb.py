"""The frame of every test of the game's real window: its command line, the tools it needs, a
virtual X display of its own for as long as it runs, and the one line and exit status that say
how it went (0 passed, 1 failed, 2 a wrong command line, 77 skipped)."""

import os
import shutil
import sys

sys.dont_write_bytecode = True  # no cache of the shared modules in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from xvfb import start_xvfb

SKIPPED = 77
# What every window test needs: the X server and the tool that moves the pointer and types.
WINDOW_TOOLS = {"Xvfb": "xvfb", "xdotool": "xdotool"}


class Failure(Exception):
    pass


class Skip(Exception):
    """The test cannot run here, for the reason it gives."""


def demo_folder(work, program, demo):
    """Readies the folder work for a demo of the game: the demo's script (its path returned) and
    the program's menu font, which the game looks for in its current folder."""
    script = os.path.join(work, "demo.txt")
    with open(script, "w") as file:
        file.write(demo)
    shutil.copy(os.path.join(os.path.dirname(program), "quadrake.fod"), work)
    return script


def run_under_xvfb(doc, display_size, test, tools=WINDOW_TOOLS, arguments=1):
    """Runs test(args, display) with the command line's arguments and the name of a fresh Xvfb
    display of display_size; test returns the line to print when it passes ("OK" when it
    returns nothing). Prints doc for a command line without as many arguments."""
    args = sys.argv[1:]
    if len(args) != arguments:
        print(doc)
        return 2
    for tool, package in tools.items():
        if shutil.which(tool) is None:
            print("SKIP: %s is not installed (Debian package %s)" % (tool, package))
            return SKIPPED
    try:
        xvfb, display = start_xvfb(display_size)
    except RuntimeError as failure:  # what start_xvfb raises
        print("FAIL: %s" % failure)
        return 1
    try:
        passed = test(args, display)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    except Skip as reason:
        print("SKIP: %s" % reason)
        return SKIPPED
    finally:
        xvfb.terminate()
        xvfb.wait()
    print(passed or "OK")
    return 0
