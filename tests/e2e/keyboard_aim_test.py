#!/usr/bin/env python3
"""Steering from the keyboard in the real window on a virtual X display, in extras mode: at player
1's first turn xdotool types Shift+Up five times and Up three times, Left and Right (around 0 and
back), Page Up, Tab twice and Shift+Tab, turns the mouse wheel down twice and up once (the
cluster, two weapons on from the missile) and Space, which fire low along +x, near nobody, with
elevation 9.9375, rotation 0 and power 16 while the mouse never moves; at player 2's turn Esc asks
the question, N goes on, Esc and Y go back to the main menu, and QUIT ends the program. The recording
must hold the keys by their script names and, replayed headless, end in the same state.

    keyboard_aim_test.py PROGRAM

Exits 77 (skipped) when Xvfb or xdotool is missing.
"""

import os
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache of the helpers in the source tree
from extras_play_test import DISPLAY_SIZE, QUIT_TAB, START_TAB, ExtrasSession, replay
from play_test import Display
from window_test import Failure, xdotool
from under_xvfb import run_under_xvfb


def play(session):
    session.wait_for_title("main menu")
    session.click(13, START_TAB)
    session.wait_for_title("player 1 aiming")
    session.keys(*["shift+Up"] * 5, *["Up"] * 3, "Left", "Right", "Prior", "Tab", "Tab", "shift+Tab")
    # X's buttons 5 and 4 are the wheel turned down and up.
    for button in ("5", "5", "4"):
        xdotool(session.env, "click", button)
    session.keys("space")
    session.wait_for_title("player 2 aiming")
    session.keys("Escape", "n", "Escape", "y")
    session.wait_for_title("main menu")
    session.click(13, QUIT_TAB)
    session.end()


def check(args, display_name):
    program = os.path.abspath(args[0])
    env = dict(os.environ, DISPLAY=display_name, SDL_VIDEODRIVER="x11", SDL_MOUSE_FOCUS_CLICKTHROUGH="1")
    with tempfile.TemporaryDirectory(prefix="quadrake-keys-") as work:
        display = Display(display_name)
        session = ExtrasSession(program, env, display, work)
        try:
            play(session)
        finally:
            session.stop()
            display.close()
        keys = [line for line in open(session.record).read().splitlines() if line.startswith("key ")]
        for wanted in ["key shift-up", "key up", "key left", "key right", "key pgup", "key tab", "key shift-tab",
                       "key space", "key esc", "key n", "key y"]:
            if wanted not in keys:
                raise Failure("the recording has no %r among its keys %s" % (wanted, keys))
        wheel = [line for line in open(session.record).read().splitlines() if line.startswith("wheel ")]
        if sorted(wheel) != ["wheel down", "wheel down", "wheel up"]:
            raise Failure("the recording's wheel is %s, not down twice and up once" % (wheel,))
        final = replay(program, session, env)
        player1 = final["players"][0]
        aim = (player1["elevation"], player1["rotation"], player1["power"])
        if aim != (9.9375, 0, 16):
            raise Failure("player 1 fired with elevation, rotation and power %s" % (aim,))
        arsenal = final["extras"]["arsenal"]
        if arsenal["stock"][0][2] != 1:
            raise Failure("player 1 did not fire a cluster: his stock is %s" % (arsenal["stock"][0],))
        if final["mode"] != 13:
            raise Failure("the game did not go back to the menu")
    return "OK: the keys aimed, chose the weapon, fired and left the battle"


def main():
    return run_under_xvfb(__doc__, DISPLAY_SIZE, check)


if __name__ == "__main__":
    sys.exit(main())
