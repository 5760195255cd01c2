#!/usr/bin/env python3
"""The window under a window manager (openbox) on a virtual X display, as a player meets it in a
battle: the whole screen and back (F11) and a resize by the window manager leave the aim where
it was; the pointer leaves the window and the aim stays; another window takes the focus and one
click brings it back, firing nothing, after which the aim follows the pointer again; and the
title bar's close button ends the program with status 0, no shot fired. The game runs a short
demo script to the battle, which dumps the state once the aim is set; the recording's final
state, written when the window is closed, is the state after.

    window_manager_test.py PROGRAM

Exits 77 (skipped) when Xvfb, xdotool or openbox is missing.
"""

import ctypes
import json
import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no cache of window_test.py in the source tree
from window_test import Failure, GameInWindow, Xlib, poll, shell_values, window_geometry, window_point, xdotool
from under_xvfb import WINDOW_TOOLS, run_under_xvfb

DISPLAY_SIZE = (1400, 1000)
BATTLE_SCREEN = (640, 480)
WINDOW_SIZE = (800, 600)
RESIZED = (1000, 700)
AIM = (320, 200)      # the demo's mouse: elevation 37.5, rotation 180
ELSEWHERE = (500, 380)


class WindowManagerDisplay(Xlib):
    """The Xlib calls beyond xdotool: window properties and a window of another program."""

    def __init__(self, display):
        super().__init__(display)
        x = self.x
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
            ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.POINTER(ctypes.c_long))]
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                          ctypes.c_ulong]
        x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.root = x.XDefaultRootWindow(self.connection)

    def cardinals(self, window, name):
        """A window property of 32-bit numbers, or None when the window has none."""
        actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
        count, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.POINTER(ctypes.c_long)()
        atom = self.x.XInternAtom(self.connection, name.encode(), 0)
        status = self.x.XGetWindowProperty(self.connection, int(window), atom, 0, 64, 0, 0,
                                           ctypes.byref(actual_type), ctypes.byref(actual_format),
                                           ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
        if status != 0 or not data:
            return None
        values = [data[i] for i in range(count.value)]
        self.x.XFree(data)
        return values if actual_format.value == 32 else None

    def open_other_window(self):
        """A plain window of another program, which the window manager gives the focus."""
        window = self.x.XCreateSimpleWindow(self.connection, self.root, 0, 0, 200, 150, 0, 0, 0xFFFFFF)
        self.x.XMapWindow(self.connection, window)
        self.x.XFlush(self.connection)
        return window


def start_window_manager(env, display):
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    poll("the window manager", lambda: True if display.cardinals(display.root, "_NET_SUPPORTING_WM_CHECK")
         else None)
    return manager


class Game(GameInWindow):
    def __init__(self, program, env, work):
        self.work = work
        self.before = os.path.join(work, "before.json")
        self.record = os.path.join(work, "recording.txt")
        script = os.path.join(work, "demo.txt")
        # START, the aim, the state; then a key the game passes over, long after the test is done,
        # keeps the demo going (it ends at its last action).
        with open(script, "w") as file:
            file.write("wait 300\nclick 120 146\nwait 1500\nmouse %d %d\nwait 300\nstate %s\n"
                       "wait 600000\nkey ~\n" % (AIM + (self.before,)))
        self.launch([program, "--script", script, "--record", self.record], env, work)
        self.shots = 0

    def title(self):
        if self.process.poll() is not None:
            raise Failure("the program ended with status %d: %s" % (self.process.returncode,
                                                                     self.process.stderr.read()))
        return xdotool(self.env, "getwindowname", self.window).strip()

    def resized(self, size):
        """Waits for the window to take the given size, then moves the pointer by one pixel and
        back: a pointer left where the old picture had it would move the aim now."""
        poll("the window size %dx%d" % size,
             lambda: True if window_geometry(self.env, self.window)[1] == size else None)
        self.size = size
        time.sleep(0.3)
        for step in ("1", "-1"):
            xdotool(self.env, "mousemove_relative", "--", step, "0")
            time.sleep(0.1)

    def move(self, pixel):
        x, y = window_point(self.size, BATTLE_SCREEN, pixel)
        xdotool(self.env, "mousemove", "--window", self.window, str(x), str(y))
        time.sleep(0.2)

    def screenshot(self):
        """F12's picture of the screen, its bytes."""
        self.shots += 1
        path = os.path.join(self.work, "quadrake-%04d.png" % self.shots)
        xdotool(self.env, "key", "F12")
        poll("the screenshot " + path, lambda: True if "saved as " + path in self.title() else None)
        with open(path, "rb") as file:
            return file.read()


def active_window(env):
    """The window that has the focus, as the window manager says; None between two."""
    found = subprocess.run(["xdotool", "getactivewindow"], env=env, capture_output=True, text=True).stdout.split()
    return found[0] if found else None


def pointer(env):
    values = shell_values(xdotool(env, "getmouselocation", "--shell"))
    return (int(values["X"]), int(values["Y"]))


def check_layout_changes(game, aimed):
    """F11 to the whole screen and back, then a resize by the window manager."""
    xdotool(game.env, "key", "F11")
    game.resized(DISPLAY_SIZE)
    xdotool(game.env, "key", "F11")
    game.resized(WINDOW_SIZE)
    xdotool(game.env, "windowsize", game.window, str(RESIZED[0]), str(RESIZED[1]))
    game.resized(RESIZED)
    if game.screenshot() != aimed:
        raise Failure("the whole screen and back or a resize moved the aim")


def check_pointer_leaves(game, aimed):
    outside = (DISPLAY_SIZE[0] - 10, DISPLAY_SIZE[1] - 10)
    xdotool(game.env, "mousemove", str(outside[0]), str(outside[1]))
    time.sleep(0.3)
    if pointer(game.env) != outside:
        raise Failure("the pointer was held at %s, not let go to %s" % (pointer(game.env), outside))
    if game.screenshot() != aimed:
        raise Failure("the aim moved when the pointer left the window")


def check_focus_back_with_one_click(game, display, aimed):
    game.move(ELSEWHERE)
    if game.screenshot() == aimed:
        raise Failure("the aim does not follow the pointer")
    other = display.open_other_window()
    poll("the other window's focus", lambda: True if active_window(game.env) == str(other) else None)
    xdotool(game.env, "click", "1")
    poll("the focus back", lambda: True if active_window(game.env) == game.window else None)
    time.sleep(0.5)
    if not game.title().startswith("QUADRAKE - player 1 aiming"):
        raise Failure("the click that brought the focus back fired: the title is %r" % game.title())
    game.move(AIM)
    if game.screenshot() != aimed:
        raise Failure("after one click back the aim does not follow the pointer")


def close_by_the_title_bar(game, display):
    _, right, top, _ = display.cardinals(game.window, "_NET_FRAME_EXTENTS")
    # The close button is the last of the title bar's buttons, about as wide as the bar is high.
    x, y = game.size[0] + right - top // 2, -(top // 2)
    xdotool(game.env, "mousemove", "--window", game.window, str(x), str(y), "click", "1")
    game.end()


def check_after(game):
    with open(game.before) as file:
        before = json.load(file)
    with open(game.record + ".state.json") as file:
        after = json.load(file)
    for part in ("players", "round", "missile"):
        if before[part] != after[part]:
            raise Failure("the %s changed: %s, then %s" % (part, before[part], after[part]))
    with open(game.record) as file:
        presses = [line for line in file if line.startswith("press")]
    if len(presses) != 1:
        raise Failure("the game saw %d presses, only START's was made in the window: %s" % (len(presses), presses))


def run(program, env, display_name, work):
    display = WindowManagerDisplay(display_name)
    manager = start_window_manager(env, display)
    game = None
    try:
        game = Game(program, env, work)
        xdotool(env, "windowsize", game.window, str(WINDOW_SIZE[0]), str(WINDOW_SIZE[1]))
        game.resized(WINDOW_SIZE)
        game.move(AIM)  # over the window, where the demo's mouse puts it
        poll("the state before", lambda: True if os.path.exists(game.before) else None)
        poll("the battle", lambda: True if game.title().startswith("QUADRAKE - player 1 aiming") else None)
        aimed = game.screenshot()
        check_layout_changes(game, aimed)
        check_pointer_leaves(game, aimed)
        check_focus_back_with_one_click(game, display, aimed)
        close_by_the_title_bar(game, display)
        check_after(game)
    finally:
        if game is not None:
            game.stop()
        manager.terminate()
        manager.wait()
        display.close()


# The window manager comes on top of the window tests' tools.
MANAGED_TOOLS = dict(WINDOW_TOOLS, openbox="openbox")


def check(args, display):
    program = os.path.abspath(args[0])
    # No SDL_MOUSE_FOCUS_CLICKTHROUGH here: the click that brings the focus back is the window
    # system's, as for a player.
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
    env.pop("SDL_MOUSE_FOCUS_CLICKTHROUGH", None)
    with tempfile.TemporaryDirectory(prefix="quadrake-wm-") as work:
        run(program, env, display, work)


def main():
    return run_under_xvfb(__doc__, DISPLAY_SIZE, check, tools=MANAGED_TOOLS)


if __name__ == "__main__":
    sys.exit(main())
