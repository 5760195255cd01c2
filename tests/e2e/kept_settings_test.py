#!/usr/bin/env python3
"""The settings kept between runs, in the real window on a virtual X display, in extras mode, with
XDG_CONFIG_HOME in a temporary folder: a first run makes three players and player 2 a FAIR
computer player on the players page and quits; the file holds them, in a folder for its user
alone. A second run starts from them (its recording's final state shows them) without a word on
standard error, and its recording, replayed headless, ends in the same state. A third run over a
corrupt file says so in one line naming the file, starts from the game's own settings, and
leaving the menu puts them in the corrupt file's place. A fourth over a FIFO in the file's place
says so when it starts and when it leaves the menu, and QUIT ends it.

    kept_settings_test.py PROGRAM

Exits 77 (skipped) when Xvfb or xdotool is missing.
"""

import json
import os
import stat
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache of the helpers in the source tree
from extras_play_test import DISPLAY_SIZE, FAIR_SWITCH, QUIT_TAB, SECOND_SLOT, ExtrasSession, replay
from play_test import Display
from window_test import Failure
from under_xvfb import run_under_xvfb
MORE_PLAYERS = (215, 97)


def run(program, env, display, work, record, steps):
    """One run of the program recorded into RECORD: STEPS in the main menu, then QUIT. Its final
    state and what it wrote on standard error."""
    session = ExtrasSession(program, env, display, work, record=record)
    try:
        session.wait_for_title("main menu")
        steps(session)
        session.click(13, QUIT_TAB)
        session.end()
        errors = session.process.stderr.read()
    finally:
        session.stop()
    with open(session.record + ".state.json") as file:
        return session, json.load(file), errors


def check(program, env, display, work):
    settings_file = os.path.join(work, "config", "quadrake", "settings.json")

    def change(session):
        session.click(13, MORE_PLAYERS)
        session.click(13, SECOND_SLOT)
        session.click(13, FAIR_SWITCH)

    _, first, errors = run(program, env, display, work, "first.txt", change)
    if errors:
        raise Failure("the first run, with no settings kept yet, said: %r" % errors)
    if not os.path.exists(settings_file):
        raise Failure("the first run kept no settings in %s" % settings_file)
    folder_mode = stat.S_IMODE(os.stat(os.path.dirname(settings_file)).st_mode)
    if folder_mode != 0o700:
        raise Failure("the settings' folder has mode %o, not 700" % folder_mode)
    with open(settings_file) as file:
        kept = json.load(file)
    if kept.get("numPlayers") != 3 or kept.get("playerType") != ["human", "fair", "human", "human"]:
        raise Failure("the file does not hold the first run's settings: %s" % kept)

    session, second, errors = run(program, env, display, work, "second.txt", lambda session: None)
    if errors:
        raise Failure("the second run said: %r" % errors)
    if second["settings"]["numPlayers"] != 3 or second["settings"]["playerType"] != [1, 3, 1, 1]:
        raise Failure("the second run did not start from the kept settings: %s" % second["settings"])
    # The player chosen for the palette is not kept: each run starts with player 1 chosen.
    del first["settings"]["selectedPlayer"], second["settings"]["selectedPlayer"]
    if second["settings"] != first["settings"]:
        raise Failure("the second run's settings %s are not the first's %s" % (second["settings"], first["settings"]))
    second_line = open(session.record).read().splitlines()[1]
    if not second_line.startswith("settings {"):
        raise Failure("the recording does not carry the settings it started from: %r" % second_line)
    replay(program, session, env)

    with open(settings_file, "w") as file:
        file.write('{"numPlayers": 3, "playerType": ')
    _, third, errors = run(program, env, display, work, "third.txt", lambda session: None)
    lines = errors.splitlines()
    if len(lines) != 1 or settings_file not in lines[0]:
        raise Failure("a corrupt file was not told in one line naming it: %r" % errors)
    if third["settings"]["numPlayers"] != 2 or third["settings"]["playerType"] != [1, 1, 1, 1]:
        raise Failure("over a corrupt file the game did not start from its own settings: %s" % third["settings"])
    with open(settings_file) as file:
        mended = json.load(file)
    if mended.get("numPlayers") != 2:
        raise Failure("leaving the menu did not put the settings it showed in the corrupt file's place: %s" % mended)

    # A FIFO in the file's place is neither read nor written, and QUIT is not held up by it.
    os.remove(settings_file)
    os.mkfifo(settings_file)
    _, _, errors = run(program, env, display, work, "fourth.txt", change)
    told = ["quadrake: %s: kept settings ignored: not a regular file" % settings_file,
            "quadrake: %s: cannot write the kept settings: not a regular file" % settings_file]
    if errors.splitlines() != told:
        raise Failure("a FIFO in the settings' place was not told as %r: %r" % (told, errors))
    if not stat.S_ISFIFO(os.stat(settings_file).st_mode):
        raise Failure("the FIFO in the settings' place was replaced")


def check_runs(args, display_name):
    program = os.path.abspath(args[0])
    # Standard error is read: the sound goes to SDL's silent driver, which says nothing there.
    env = dict(os.environ, DISPLAY=display_name, SDL_VIDEODRIVER="x11", SDL_MOUSE_FOCUS_CLICKTHROUGH="1",
               SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory(prefix="quadrake-kept-") as work:
        display = Display(display_name)
        try:
            check(program, env, display, work)
        finally:
            display.close()
    return "OK: the settings were kept and replayed, a corrupt file told and replaced, a FIFO told and kept"


def main():
    return run_under_xvfb(__doc__, DISPLAY_SIZE, check_runs)


if __name__ == "__main__":
    sys.exit(main())
