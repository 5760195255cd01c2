#!/usr/bin/env python3
"""Battles of computer players who cannot reach each other, at the menu's strongest and weakest
gravity: they end drawn, and while they go on the game answers its input.

    stalemate_test.py headless PROGRAM   each such battle ends drawn at pace 0, within a bound;
                                         a `state` line added to a recording of computer players
                                         gives the state the recorded game ended in
    stalemate_test.py window PROGRAM     in the window, during a computer's turn at pace 1: Esc
                                         then Y goes back to the main menu, the close button and
                                         SIGTERM end the program at once; each game is recorded,
                                         and its recording, with a `state` line added, replays to
                                         the state it ended in

The window test exits 77 (skipped) when Xvfb or xdotool is missing.
"""

import json
import os
import shlex
import signal
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache of the helpers in the source tree
from under_xvfb import Failure, run_under_xvfb
from window_test import GameInWindow, Xlib, poll, xdotool

# A battle drawn at pace 0 takes well under a second; one that never ends is cut here.
RUN_TIMEOUT = 60
MENU_MODE = 13
BATTLE_MODE = 12
IN_PLAY = 1

# (gravity, seed, player 1, player 2): battlefields on which no shot of either player can come
# down near the other.
STALEMATES = [
    (100, 4, "sharp", "sharp"),
    (100, 4, "easy", "fair"),
    (0.1, 1, "sharp", "sharp"),
    (0.1, 5, "sharp", "sharp"),
    (0.1, 6, "sharp", "sharp"),
]


def battle_script(gravity, kinds, after_start_ms):
    settings = {"gravity": gravity, "numPlayers": 2, "playerType": list(kinds) + ["human", "human"]}
    return ("settings %s\nwait 300\nclick 130 146      # START\nwait %d\n"
            % (json.dumps(settings, separators=(",", ":")), after_start_ms))


def run(command, work):
    try:
        result = subprocess.run(command, cwd=work, capture_output=True, text=True, timeout=RUN_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("%s still ran after %d s" % (" ".join(command), RUN_TIMEOUT)) from None
    if result.returncode != 0:
        raise Failure("%s ended with status %d: %s" % (" ".join(command), result.returncode, result.stderr))


def load(path):
    with open(path) as file:
        return json.load(file)


def in_play(state):
    return sum(1 for player in state["players"] if player["state"] == IN_PLAY)


def replay_with_state(program, work, recording):
    """Replays the recording as its first line says, with a `state` line added at its end: the
    state of the replay's last moment."""
    with open(os.path.join(work, recording)) as file:
        lines = file.read().splitlines()
    command = shlex.split(lines[0].split(": replay with ", 1)[1])
    script = os.path.join(work, "replay.txt")
    with open(script, "w") as file:
        file.write("\n".join(lines + ["state appended.json"]) + "\n")
    run([program] + command[1:-1] + [script], work)
    appended = load(os.path.join(work, "appended.json"))
    recorded = load(os.path.join(work, recording + ".state.json"))
    if appended != recorded:
        raise Failure("%s: the state added to the recording is not where the game ended: %s differ"
                      % (recording, sorted(k for k in recorded if recorded.get(k) != appended.get(k))))
    return recorded


def check_drawn(state, what):
    if state["mode"] != MENU_MODE or state["round"]["roundOver"] != 1 or in_play(state) != 2:
        raise Failure("%s: not the results of a drawn battle: mode %s, %d in play"
                      % (what, state["mode"], in_play(state)))


def check_headless(program):
    for gravity, seed, *kinds in STALEMATES:
        what = "gravity %s, seed %d, %s against %s" % (gravity, seed, *kinds)
        with tempfile.TemporaryDirectory(prefix="quadrake-stalemate-") as work:
            with open(os.path.join(work, "battle.txt"), "w") as file:
                file.write(battle_script(gravity, kinds, 100) + "state end.json\n")
            run([program, "--headless", "--extras", "--seed", str(seed), "--pace", "0", "--script", "battle.txt",
                 "--record", "recorded.txt"], work)
            check_drawn(load(os.path.join(work, "end.json")), what)
            check_drawn(replay_with_state(program, work, "recorded.txt"), what + ", replayed")
    # At pace 1 the recorded script ends while the computers play: the game ends at their next
    # look at the keyboard, and the recording there.
    with tempfile.TemporaryDirectory(prefix="quadrake-stalemate-") as work:
        with open(os.path.join(work, "battle.txt"), "w") as file:
            file.write(battle_script(9.8, ("sharp", "easy"), 2500))
        run([program, "--headless", "--extras", "--seed", "3", "--pace", "1", "--script", "battle.txt",
             "--record", "recorded.txt"], work)
        state = replay_with_state(program, work, "recorded.txt")
        if state["mode"] != BATTLE_MODE:
            raise Failure("the recording cut in a computer's turn ended in mode %s" % state["mode"])
    return "OK: %d battles drawn" % len(STALEMATES)


class StalemateInWindow(GameInWindow):
    """Two SHARP computer players at gravity 100 on seed 4, kept settings in WORK's config/."""

    def __init__(self, program, env, work):
        config = os.path.join(work, "config", "quadrake")
        os.makedirs(config)
        with open(os.path.join(config, "settings.json"), "w") as file:
            json.dump({"gravity": 100}, file)
        env = dict(env, XDG_CONFIG_HOME=os.path.join(work, "config"))
        self.launch([program, "--extras", "--players", "sharp,sharp", "--seed", "4", "--pace", "1",
                     "--record", "recorded.txt"], env, work)

    def wait_for_title(self, status):
        wanted = "QUADRAKE - " + status
        poll("the title %r" % wanted,
             lambda: True if xdotool(self.env, "getwindowname", self.window).strip().startswith(wanted) else None)


def close_the_window(game):
    xlib = Xlib(game.env["DISPLAY"])
    try:
        xlib.send_close(game.window)
    finally:
        xlib.close()


def leave_with_esc_and_y(game):
    xdotool(game.env, "key", "Escape")
    game.wait_for_title("player 2 (SHARP) aiming")  # the question does not end the turn
    xdotool(game.env, "key", "y")
    game.wait_for_title("main menu")
    # Closed there, so that the recording's end is a poll of the menu, where a `state` line added
    # to it is taken (a game that ends itself, by QUIT or Esc, ends its replay before such a line).
    close_the_window(game)


def terminate(game):
    game.process.send_signal(signal.SIGTERM)


# (what the player does during player 2's first turn, the mode the game ends in)
WINDOW_CASES = [
    ("Esc then Y", leave_with_esc_and_y, MENU_MODE),
    ("the close button", close_the_window, BATTLE_MODE),
    ("SIGTERM", terminate, BATTLE_MODE),
]


def check_window(args, display):
    program = os.path.abspath(args[1])
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
    for name, act, mode in WINDOW_CASES:
        with tempfile.TemporaryDirectory(prefix="quadrake-stalemate-window-") as work:
            game = StalemateInWindow(program, env, work)
            try:
                game.wait_for_title("main menu")
                xdotool(env, "key", "Return")  # START
                game.wait_for_title("player 2 (SHARP) aiming")
                act(game)
                game.end()  # by itself, status 0, within seconds: the battle has minutes to go
            finally:
                game.stop()
            state = replay_with_state(program, work, "recorded.txt")
            if state["mode"] != mode or in_play(state) != 2:
                raise Failure("%s: the game ended in mode %s with %d players in play"
                              % (name, state["mode"], in_play(state)))
    return "OK: %d ways out of a computer's turn" % len(WINDOW_CASES)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "headless":
        try:
            print(check_headless(os.path.abspath(sys.argv[2])))
        except Failure as failure:
            print("FAIL: %s" % failure)
            return 1
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "window":
        return run_under_xvfb(__doc__, (1024, 768), check_window, arguments=2)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
