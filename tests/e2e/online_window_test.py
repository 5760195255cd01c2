#!/usr/bin/env python3
"""The ONLINE page in the real window on a virtual X display, in extras mode, which has sound: M
typed into a field is the field's letter, not the window's key for the sound, and so are the other
keys typed there; away from the page M is the sound's key again. The recording holds what the game
was given: every letter typed on the page, no M typed on the players page.

    online_window_test.py PROGRAM

Exits 77 (skipped) when Xvfb or xdotool is missing.
"""

import os
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache of the helpers in the source tree
from extras_play_test import DISPLAY_SIZE, ExtrasSession
from play_test import Display
from window_test import Failure
from under_xvfb import run_under_xvfb

ONLINE_TAB = (60, 161)
PLAYERS_TAB = (60, 49)
CODE_FIELD = (180, 106)


def play(session):
    session.wait_for_title("main menu")
    session.keys("m", "m")  # on the players page: the sound off and on again
    session.click(13, ONLINE_TAB)
    session.keys("h", "o", "m", "e", "colon", "1")
    session.click(13, CODE_FIELD)
    session.keys("m", "M", "w")
    session.click(13, PLAYERS_TAB)
    session.keys("Escape")
    session.end()


def check(args, display_name):
    program = os.path.abspath(args[0])
    env = dict(os.environ, DISPLAY=display_name, SDL_VIDEODRIVER="x11", SDL_MOUSE_FOCUS_CLICKTHROUGH="1")
    with tempfile.TemporaryDirectory(prefix="quadrake-online-") as work:
        display = Display(display_name)
        session = ExtrasSession(program, env, display, work)
        try:
            play(session)
        finally:
            session.stop()
            display.close()
        keys = [line for line in open(session.record).read().splitlines() if line.startswith("key ")]
        wanted = ["key h", "key o", "key m", "key e", "key :", "key 1", "key m", "key M", "key w", "key esc"]
        if keys != wanted:
            raise Failure("the recording's keys are %s, not %s" % (keys, wanted))
    return "OK: M typed on the ONLINE page is the field's letter"


def main():
    return run_under_xvfb(__doc__, DISPLAY_SIZE, check)


if __name__ == "__main__":
    sys.exit(main())
