#!/usr/bin/env python3
"""Matches of two battles in extras mode in the real window on a virtual X display, one played
with the keyboard only and one with the mouse only, each to the match's results: the human player
1 takes his turns against a SHARP computer player 2 until each battle is over, the results' OK
opens the shop, whose DONE starts the second battle at once, and after the second the match's
winner is shown; OK brings the main menu back and QUIT ends the program.

With the keyboard everything is keys: the match length comes from the settings kept from an
earlier run and the SHARP player from --players; Enter is START, the results' OK and the shop's
DONE, the human's
turns are Shift+Up, Page Up and Space, and Esc in the menu ends the program. With the mouse
everything is the mouse: the players page makes player 2 a SHARP player and sets the match
length, and the human aims by the pointer's position and fires with the button.

Each game is recorded; replayed headless the recording must show the window's pictures of the
results of both battles and end in the same state, a match of two battles played out.

    match_window_test.py PROGRAM

Exits 77 (skipped) when Xvfb or xdotool is missing.
"""

import json
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache of the helpers in the source tree
from extras_play_test import (DISPLAY_SIZE, HARMLESS_SHOT, QUIT_TAB, RESULTS_OK, START_TAB,
                              ExtrasSession, replay)
from play_test import Display, check_shots
from window_test import Failure, poll
from under_xvfb import run_under_xvfb

SECOND_SLOT = (220, 77)
SHARP_SWITCH = (259, 116)
LONGER_MATCH = (215, 150)
SHOP_DONE = (215, 165)
MOST_TURNS = 12


def wait_for_turn_over(session):
    """Player 1's turn is over once the title names anything else."""
    poll("the end of player 1's turn",
         lambda: None if session.title().startswith("QUADRAKE - player 1 aiming") else True)


def play_battle(session, battle, take_turn):
    """Player 1's turns, each by take_turn, until the battle's results."""
    for _ in range(MOST_TURNS):
        if session.wait_for_any_title("player 1 aiming", "results") == "results":
            break
        take_turn(session)
        session.turns += 1
        wait_for_turn_over(session)
    else:
        raise Failure("battle %d did not end within %d turns of the human player" % (battle, MOST_TURNS))
    session.photograph("results_battle%d" % battle)


def keyboard_turn(session):
    session.keys(*["shift+Up"] * 3, "Prior", "space")


def mouse_turn(session):
    # The shot takes the aim of the pass before the click: the mouse goes there first.
    session.move(12, HARMLESS_SHOT)
    session.click(12, HARMLESS_SHOT)


def play_match(session, take_turn, confirm, leave_shop, quit_game):
    session.turns = 0
    play_battle(session, 1, take_turn)
    confirm(session)
    # No menu between the battles of a match: the shop, then player 1 opens the second one.
    session.wait_for_title("player 1 shopping")
    leave_shop(session)
    session.wait_for_title("player 1 aiming")
    play_battle(session, 2, take_turn)
    confirm(session)
    session.wait_for_title("main menu")
    quit_game(session)
    session.end()


def play_by_keyboard(session):
    session.wait_for_title("main menu")
    session.keys("Return")
    play_match(session, keyboard_turn, lambda s: s.keys("Return"), lambda s: s.keys("Return"),
               lambda s: s.keys("Escape"))


def play_by_mouse(session):
    session.wait_for_title("main menu")
    session.click(13, SECOND_SLOT)
    session.click(13, SHARP_SWITCH)
    session.click(13, LONGER_MATCH)
    session.click(13, START_TAB)
    play_match(session, mouse_turn, lambda s: s.click(13, RESULTS_OK), lambda s: s.click(13, SHOP_DONE),
               lambda s: s.click(13, QUIT_TAB))


def check_match(final, name):
    match = final["extras"]["match"]
    if match["length"] != 2 or match["battlesPlayed"] != 2:
        raise Failure("%s: the match is not two battles played: %s" % (name, match))
    if sum(match["battlesWon"]) != 2 or match["battlesWon"][2:] != [0, 0]:
        raise Failure("%s: the battles won do not add up to the two battles: %s" % (name, match))
    if final["settings"]["playerType"][:2] != [1, 4]:
        raise Failure("%s: player 2 is not the SHARP player: %s" % (name, final["settings"]["playerType"]))
    if final["mode"] != 13:
        raise Failure("%s: the game did not go back to the menu" % name)


def check_inputs(session, name, clicks, keys):
    """The recording holds the clicks and keys of the way of playing, and none of the other."""
    lines = open(session.record).read().splitlines()
    pressed = sum(1 for line in lines if line.startswith("press "))
    typed = [line for line in lines if line.startswith("key ")]
    if pressed != clicks:
        raise Failure("%s: %d presses of a button recorded, expected %d" % (name, pressed, clicks))
    if (len(typed) > 0) != keys:
        raise Failure("%s: the recording's keys are %s" % (name, typed))


def run(program, env, display_name, name, options, kept, play, clicks, keys):
    """kept: the settings kept from an earlier run, or None; clicks: the number of clicks the way
    of playing makes, given its number of turns."""
    with tempfile.TemporaryDirectory(prefix="quadrake-match-") as work:
        if kept is not None:
            os.makedirs(os.path.join(work, "config", "quadrake"))
            with open(os.path.join(work, "config", "quadrake", "settings.json"), "w") as file:
                json.dump(kept, file)
        display = Display(display_name)
        session = ExtrasSession(program, env, display, work, options)
        try:
            play(session)
        finally:
            session.stop()
            display.close()
        final = replay(program, session, env)
        check_shots(session.shots, work)
        check_match(final, name)
        check_inputs(session, name, clicks(session.turns), keys)
        return final


def check(args, display_name):
    program = os.path.abspath(args[0])
    env = dict(os.environ, DISPLAY=display_name, SDL_VIDEODRIVER="x11", SDL_MOUSE_FOCUS_CLICKTHROUGH="1")
    # Not one click.
    keyboard = run(program, env, display_name, "keyboard", ["--players", "human,sharp"], {"matchLength": 2},
                   play_by_keyboard, lambda turns: 0, True)
    # Player 2's slot, SHARP, the match length, START, each turn's shot, two OKs, DONE and QUIT.
    mouse = run(program, env, display_name, "mouse", [], None, play_by_mouse, lambda turns: 8 + turns, False)
    return ("OK: two matches of two battles, won %s with the keyboard and %s with the mouse"
            % (keyboard["extras"]["match"]["battlesWon"][:2], mouse["extras"]["match"]["battlesWon"][:2]))


def main():
    return run_under_xvfb(__doc__, DISPLAY_SIZE, check)


if __name__ == "__main__":
    sys.exit(main())
