#!/usr/bin/env python3
"""A game against a computer player in the real window on a virtual X display, played to the
end with xdotool: in extras mode the players page makes player 2 a FAIR computer player, START
begins the battle, the human player 1 fires harmlessly low along +x at each of its turns and the
computer player takes its turns by itself (the title names it) until it has won; OK on the
results, QUIT in the menu. The game is recorded; the recording must say that it was made in
extras mode and name the command that replays it, and replayed headless it must show the
window's pictures at the moments photographed and end in the same state.

    extras_play_test.py PROGRAM

Exits 77 (skipped) when Xvfb or xdotool is missing.
"""

import json
import os
import shlex
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache of the helpers in the source tree
from play_test import Display, Session, check_shots, replay_script
from window_test import Failure, poll
from under_xvfb import run_under_xvfb
# A battlefield on which the computer player needs a few shots, so that the turns alternate.
SEED = "2"
PACE = "0.5"
DISPLAY_SIZE = (1920, 1200)

SECOND_SLOT = (220, 77)
FAIR_SWITCH = (219, 116)
START_TAB = (65, 146)
QUIT_TAB = (65, 120)
RESULTS_OK = (220, 125)
# Low along +x: on this battlefield the shot comes down 8 units away, near nobody.
HARMLESS_SHOT = (0, 53)
MOST_TURNS = 12
STARTING_STOCK = 2
CLUSTER, ROLLER = 2, 3


class ExtrasSession(Session):
    """A session of extras mode, on this test's seed, with the options of extras mode given,
    recorded into RECORD in WORK. The settings it keeps go into WORK's config/ folder, never the
    player's own."""

    def __init__(self, program, env, display, work, options=(), record="recording.txt"):
        env = dict(env, XDG_CONFIG_HOME=os.path.join(work, "config"))
        self.display, self.work = display, work
        self.record = os.path.join(work, record)
        self.options = list(options)
        self.launch([program, "--extras"] + self.options + ["--seed", SEED, "--pace", PACE, "--record", self.record],
                    env, work)
        self.shots = []

    def wait_for_any_title(self, *statuses):
        """The first of the statuses that the title shows."""
        def attempt():
            title = self.title()
            for status in statuses:
                if title.startswith("QUADRAKE - " + status):
                    return status
            return None
        return poll("a title of %r" % (statuses,), attempt)


def play(session):
    session.wait_for_title("main menu")
    session.click(13, SECOND_SLOT)
    session.click(13, FAIR_SWITCH)
    session.photograph("menu_player2_fair")
    session.click(13, START_TAB)
    computer_turns = 0
    for _ in range(MOST_TURNS):
        if session.wait_for_any_title("player 1 aiming", "results") == "results":
            break
        # The shot takes the aim of the pass before the click: the mouse goes there first.
        session.move(12, HARMLESS_SHOT)
        session.photograph("turn_player1")
        session.click(12, HARMLESS_SHOT)
        session.wait_for_title("player 2 (FAIR) aiming")
        computer_turns += 1
    else:
        raise Failure("the game did not end within %d turns of the human player" % MOST_TURNS)
    if computer_turns < 2:
        raise Failure("the computer player won at once: no turns taken in turn")
    session.photograph("results")
    session.click(13, RESULTS_OK)
    session.wait_for_title("main menu")
    session.click(13, QUIT_TAB)
    session.end()
    return computer_turns


def replay(program, session, env):
    work = session.work
    lines = open(session.record).read().splitlines()
    marker = "recording in extras mode, seed %s: replay with " % SEED
    if not lines[0].startswith("# quadrake ") or marker not in lines[0]:
        raise Failure("the recording's first line does not say it was made in extras mode: %r" % lines[0])
    command = shlex.split(lines[0].split(marker, 1)[1])
    expected = (["quadrake", "--headless", "--extras"] + session.options
                + ["--seed", SEED, "--pace", PACE, "--script", session.record])
    if command != expected:
        raise Failure("the replay command is %r, expected %r" % (command, expected))
    script = os.path.join(work, "replay.txt")
    with open(script, "w") as file:
        file.write("\n".join(replay_script(lines, session.shots, work)) + "\n")
    rerecord = os.path.join(work, "replayed.txt")
    result = subprocess.run([program] + command[1:-1] + [script, "--record", rerecord], cwd=work, env=env,
                            capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise Failure("the replay ended with status %d: %s" % (result.returncode, result.stderr))
    with open(session.record + ".state.json") as file:
        played = json.load(file)
    with open(rerecord + ".state.json") as file:
        replayed = json.load(file)
    if played != replayed:
        raise Failure("the replay ends in another state: %s differ"
                      % sorted(k for k in played if played.get(k) != replayed.get(k)))
    return played


def check(args, display_name):
    program = os.path.abspath(args[0])
    env = dict(os.environ, DISPLAY=display_name, SDL_VIDEODRIVER="x11", SDL_MOUSE_FOCUS_CLICKTHROUGH="1")
    with tempfile.TemporaryDirectory(prefix="quadrake-extras-") as work:
        display = Display(display_name)
        session = ExtrasSession(program, env, display, work)
        try:
            turns = play(session)
        finally:
            session.stop()
            display.close()
        final = replay(program, session, env)
        check_shots(session.shots, work)
        players = final["players"]
        if final["settings"]["playerType"][:2] != [1, 3]:
            raise Failure("player 2 is not the FAIR computer player: %s" % final["settings"]["playerType"])
        if [p["state"] for p in players[:2]] != [-2, 1] or players[1]["score"] != 1:
            raise Failure("the computer player did not win: %s" % players[:2])
        # Its cluster and roller shots (places 2 and 3 of the weapon table, two of each at the
        # start) come down off the course they flew and teach it nothing of the wind.
        stock = final["extras"]["arsenal"]["stock"][1]
        telling = turns - sum(STARTING_STOCK - stock[weapon] for weapon in (CLUSTER, ROLLER))
        if final["extras"]["computers"][1]["shotsSeen"] != telling:
            raise Failure("the computer player learnt from %d shots, %d of its %d turns telling"
                          % (final["extras"]["computers"][1]["shotsSeen"], telling, turns))
    return "OK: %d turns of the computer player" % turns


def main():
    return run_under_xvfb(__doc__, DISPLAY_SIZE, check)


if __name__ == "__main__":
    sys.exit(main())
