#!/usr/bin/env python3
"""A player's window in a network room, on a virtual X display and the loopback address: the
server, a headless creator (two humans and a SHARP player, one battle) and the window joining
his room. The window is the second player's hand: at each of his turns, which its title tells
("room CODE - player 2's turn, here"), the test types his shot; at the others' it shows the
creator's moves and the computer's as they come ("player 1's turn, here", "player 3's turn,
computer"). After the creator's QUIT the window ends by itself, its recorded final state the
creator's and that of the server's log replayed alone.

    room_window_test.py GAME SERVER

Exits 77 (skipped) when Xvfb or xdotool is missing.
"""

import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no cache of the helpers in the source tree
import room_clients_test
from room_clients_test import SETTINGS, Room, shots, state
from under_xvfb import Failure, run_under_xvfb
from window_test import GameInWindow, xdotool

DISPLAY_SIZE = (800, 600)
MATCH = 240  # seconds for the battle and the menus around it

ONE_BATTLE = SETTINGS.replace('"matchLength":2', '"matchLength":1')
CREATOR = [ONE_BATTLE, "wait 200", "key enter"] + shots(
    30, ["key esc", "wait 100", "key esc", "wait 100", "key enter"])


class Window(GameInWindow):
    def title(self):
        return xdotool(self.env, "getwindowname", self.window).strip()


def play(window, code):
    """The second player's shots at his turns until the window ends; the turns its title told."""
    told = set()
    fired = False
    deadline = time.monotonic() + MATCH
    while window.process.poll() is None:
        if time.monotonic() > deadline:
            raise Failure(f"the window still plays after {MATCH} s: {window.title()!r}")
        try:
            title = window.title()
        except Exception:  # the window closed between two looks
            break
        expect(title.startswith(f"QUADRAKE - room {code}"), f"the title {title!r} names no room {code}")
        for player, who in ((1, "here"), (2, "here"), (3, "computer")):
            if f"player {player}'s turn, {who}" in title:
                told.add((player, who))
        if "player 2's turn, here - player 2 aiming" in title:
            if not fired:
                xdotool(window.env, "mousemove", "--window", window.window, "300", "200")
                xdotool(window.env, "key", "space")
                fired = True
        else:
            fired = False
        time.sleep(0.1)
    return told


def expect(holds, what):
    if not holds:
        raise Failure(what)


def check(args, display_name):
    try:
        return check_room(args, display_name)
    except room_clients_test.Failure as failure:
        raise Failure(str(failure)) from None


def check_room(args, display_name):
    game, server = (os.path.abspath(arg) for arg in args)
    with tempfile.TemporaryDirectory(prefix="quadrake-room-window-") as work:
        room = Room(game, server, work)
        window = Window()
        try:
            creator = room.create(room.hand("creator", CREATOR))
            env = dict(os.environ, DISPLAY=display_name, SDL_VIDEODRIVER="x11", HOME=os.path.join(work, "home-window"))
            env.pop("XDG_CONFIG_HOME", None)
            os.makedirs(env["HOME"])
            window.launch([game, "--extras", "--join", f"{room.code}@{room.address}", "--record",
                           os.path.join(work, "window.rec")], env, work)
            told = play(window, room.code)
            window.end()
            room.finish({"creator": creator})
        finally:
            window.stop()
            room.close()
        expect(told == {(1, "here"), (2, "here"), (3, "computer")}, f"the title told of the turns {sorted(told)}")
        expect(room.log().count("\nlead 2\n") >= 1, "the window's player had no turn")
        expected = state(room.path("creator.rec.state.json"))
        expect(state(room.path("window.rec.state.json")) == expected, "the window's final state is not the creator's")
        replay = room.path("replay.rec")
        done = subprocess.run([game, "--headless", "--extras", "--script", os.path.join(room.rooms, room.code + ".log"),
                               "--record", replay], capture_output=True, text=True, timeout=MATCH)
        expect(done.returncode == 0 and state(replay + ".state.json") == expected,
               f"the log's replay does not end where the copies did: {done.stderr}")
    return "OK: the turns of %d players told in the title" % len(told)


def main():
    return run_under_xvfb(__doc__, DISPLAY_SIZE, check, arguments=2)


if __name__ == "__main__":
    sys.exit(main())
