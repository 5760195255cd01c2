#!/usr/bin/env python3
"""The window on a virtual X display: clicks at window positions arrive at the right mouse-driver
units in both screen modes with the window scaled and letterboxed, a mouse moved by the game
puts the pointer on its pixel without shifting it, the pointer is never held in the window, and
closing the window ends the program with status 0.

    window_test.py probe PROBE       the full test, with the window probe program
    window_test.py close PROGRAM     only: closing the program's window ends it with status 0

Exits 77 (skipped) when Xvfb or xdotool is missing.
"""

import ctypes
import os
import queue
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True  # no cache of the shared modules in the source tree
from under_xvfb import Failure, run_under_xvfb

TIMEOUT = 30.0  # generous: a loaded machine can take seconds to show a window
DISPLAY_SIZE = (1400, 1000)
MENU_SCREEN = (320, 200)
BATTLE_SCREEN = (640, 480)


# --- The scaling rule of the window -------------------------------------------------------------

def picture_rect(width, height):
    """The largest 4:3 rectangle in the window, centred: (x, y, w, h)."""
    if width * 3 >= height * 4:
        h = height
        w = (height * 8 + 3) // 6
    else:
        w = width
        h = (width * 6 + 4) // 8
    return ((width - w) // 2, (height - h) // 2, w, h)


def window_point(size, screen, pixel):
    """The window pixel over the centre of a screen pixel."""
    x, y, w, h = picture_rect(*size)
    return (x + (2 * pixel[0] + 1) * w // (2 * screen[0]), y + (2 * pixel[1] + 1) * h // (2 * screen[1]))


def driver_units(mode, pixel):
    return (2 * pixel[0], pixel[1]) if mode == 13 else pixel


# --- The display and the program ----------------------------------------------------------------


class Program:
    """A program under test, its standard output read line by line."""

    def __init__(self, command, env, cwd=None):
        self.process = subprocess.Popen(command, env=env, cwd=cwd, stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())

    def expect(self, wanted):
        try:
            line = self.lines.get(timeout=TIMEOUT)
        except queue.Empty:
            raise Failure("expected %r, got nothing" % wanted) from None
        if line != wanted:
            raise Failure("expected %r, got %r" % (wanted, line))

    def wait(self):
        try:
            return self.process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end") from None

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True, text=True).stdout


def poll(what, attempt):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        result = attempt()
        if result is not None:
            return result
        time.sleep(0.05)
    raise Failure("timed out waiting for " + what)


def find_window(env):
    def attempt():
        # The title names the game, then what it is waiting for.
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^QUADRAKE( |$)"],
                               env=env, capture_output=True, text=True).stdout.split()
        return found[0] if found else None
    return poll("the QUADRAKE window", attempt)


class GameInWindow:
    """The real program in its window: launched, its window found by the title, then ended by the
    test (end: it must end by itself with status 0) or stopped (killed if it still runs)."""

    def launch(self, command, env, work):
        self.env = env
        self.process = subprocess.Popen(command, env=env, cwd=work, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        self.window = poll("the QUADRAKE window", self._find_window)
        self.size = window_geometry(env, self.window)[1]

    def _find_window(self):
        if self.process.poll() is not None:
            raise Failure("the program ended early: %s" % self.process.stderr.read())
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^QUADRAKE"],
                               env=self.env, capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def end(self):
        try:
            status = self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end") from None
        if status != 0:
            raise Failure("the program ended with status %d: %s" % (status, self.process.stderr.read()))

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def shell_values(text):
    return dict(line.split("=", 1) for line in text.split())


def window_geometry(env, window):
    values = shell_values(xdotool(env, "getwindowgeometry", "--shell", window))
    return (int(values["X"]), int(values["Y"])), (int(values["WIDTH"]), int(values["HEIGHT"]))


def resize(env, window, size):
    xdotool(env, "windowsize", window, str(size[0]), str(size[1]))
    poll("the window size %dx%d" % size,
         lambda: True if window_geometry(env, window)[1] == size else None)


class Xlib:
    """The few Xlib calls the test needs beyond xdotool, on a connection of its own."""

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                    ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                    ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

    class Image(ctypes.Structure):  # the leading fields of XImage
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                    ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                    ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                    ("bits_per_pixel", ctypes.c_int)]

    def __init__(self, display):
        x = ctypes.cdll.LoadLibrary("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.c_void_p]
        x.XGetImage.restype = ctypes.POINTER(Xlib.Image)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x = x
        self.connection = x.XOpenDisplay(display.encode())
        if not self.connection:
            raise Failure("cannot open the display " + display)

    def close(self):
        self.x.XCloseDisplay(self.connection)

    def send_close(self, window):
        """What a window manager's close button sends: WM_PROTOCOLS with WM_DELETE_WINDOW."""
        event = Xlib.ClientMessage()
        event.type = 33  # ClientMessage
        event.window = int(window)
        event.message_type = self.x.XInternAtom(self.connection, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = self.x.XInternAtom(self.connection, b"WM_DELETE_WINDOW", 0)
        self.x.XSendEvent(self.connection, int(window), 0, 0, ctypes.byref(event))
        self.x.XFlush(self.connection)

    def row_has_colour(self, window, width, y):
        """True when row y of the window (24-bit colour) holds a pixel other than black."""
        image = self.x.XGetImage(self.connection, int(window), 0, y, width, 1, 0xFFFFFF, 2)  # ZPixmap
        if not image:
            return False
        row = ctypes.string_at(image.contents.data, image.contents.bytes_per_line)
        self.x.XFree(image.contents.data)
        self.x.XFree(image)
        return any(row[i] for i in range(len(row)) if i % 4 != 3)


# --- The checks ---------------------------------------------------------------------------------

def check_clicks(env, probe, window, size, mode):
    screen = MENU_SCREEN if mode == 13 else BATTLE_SCREEN
    last = (screen[0] - 1, screen[1] - 1)
    pixels = [(0, 0), last, (screen[0] // 2, screen[1] // 2), (1, 1), (last[0] - 1, 7), (123, 77)]
    for pixel in pixels:
        point = window_point(size, screen, pixel)
        xdotool(env, "mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1")
        probe.expect("click %d %d %d" % ((mode,) + driver_units(mode, pixel)))
    # The window's edges, in the black bars or on the picture's last row and column: the nearest
    # pixel on the screen's edge.
    middle = (screen[0] // 2, screen[1] // 2)
    across, down = window_point(size, screen, middle)
    edges = [((0, down), (0, middle[1])), ((size[0] - 1, down), (last[0], middle[1])),
             ((across, 0), (middle[0], 0)), ((across, size[1] - 1), (middle[0], last[1]))]
    for point, pixel in edges:
        xdotool(env, "mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1")
        probe.expect("click %d %d %d" % ((mode,) + driver_units(mode, pixel)))


def check_game_moves_mouse(env, probe, window, size, mode, moved):
    """A middle click makes the probe move the mouse to `moved` (driver units); the pointer must
    land on that pixel and a click there must read back exactly `moved`."""
    screen = MENU_SCREEN if mode == 13 else BATTLE_SCREEN
    origin, _ = window_geometry(env, window)
    xdotool(env, "mousemove", "--window", window, "5", "5", "click", "2")
    probe.expect("moved %d %d %d" % ((mode,) + moved))
    pixel = (moved[0] // 2, moved[1]) if mode == 13 else moved
    expected = window_point(size, screen, pixel)
    expected_root = (origin[0] + expected[0], origin[1] + expected[1])

    def pointer():
        values = shell_values(xdotool(env, "getmouselocation", "--shell"))
        at = (int(values["X"]), int(values["Y"]))
        return at if at == expected_root else None
    poll("the pointer at %s" % (expected_root,), pointer)
    xdotool(env, "click", "1")
    probe.expect("click %d %d %d" % ((mode,) + moved))


def switch_mode(env, probe, window, mode):
    xdotool(env, "mousemove", "--window", window, "5", "5", "click", "3")
    probe.expect("ready %d" % mode)


def check_pointer_free(env, window):
    """The pointer leaves the window when moved out of it, the cursor hidden (the battle) or shown
    (the menu): nothing holds it in the window."""
    (x, y), (width, height) = window_geometry(env, window)
    xdotool(env, "mousemove", "0", "0")
    values = shell_values(xdotool(env, "getmouselocation", "--shell"))
    at = (int(values["X"]), int(values["Y"]))
    if x <= at[0] < x + width and y <= at[1] < y + height:
        raise Failure("the pointer was kept at %s, the window is at %s size %s" % (at, (x, y), (width, height)))


def check_keys(env, probe, window):
    xdotool(env, "mousemove", "--window", window, "5", "5")
    # Each key once, the keypad's included (xdotool types KP_8 with Num Lock on).
    # F11 and F12 are the window's own keys (the whole screen, a screenshot) and never the game's.
    xdotool(env, "key", "plus", "KP_Add", "minus", "KP_Subtract", "T", "Escape", "Return", "KP_Enter",
            "F1", "F10", "Up", "Delete", "KP_8", "Tab", "BackSpace")
    for codes in ["43", "43", "45", "45", "84", "27", "13", "13", "0 59", "0 68", "0 72", "0 83",
                  "56", "9", "8"]:
        probe.expect("key " + codes)


def run_probe(probe_path, env, display):
    probe = Program([probe_path], env)
    try:
        probe.expect("ready 13")
        window = find_window(env)
        _, size = window_geometry(env, window)
        if size == MENU_SCREEN or size == BATTLE_SCREEN:
            raise Failure("the window is not scaled: %dx%d" % size)
        # The default size, then letterboxed left and right, then above and below.
        for target in [size, (1100, 700), (800, 800)]:
            if target != size:
                resize(env, window, target)
                size = target
            check_clicks(env, probe, window, size, 13)
            switch_mode(env, probe, window, 12)
            check_clicks(env, probe, window, size, 12)
            switch_mode(env, probe, window, 13)
        resize(env, window, (1100, 700))
        check_game_moves_mouse(env, probe, window, (1100, 700), 13, (301, 123))
        switch_mode(env, probe, window, 12)
        check_game_moves_mouse(env, probe, window, (1100, 700), 12, (457, 321))
        check_pointer_free(env, window)
        switch_mode(env, probe, window, 13)
        check_pointer_free(env, window)
        check_keys(env, probe, window)
        # Alt+Enter switches to the whole screen and back, and is no key for the game.
        xdotool(env, "key", "alt+Return", "alt+Return", "x")
        probe.expect("key 120")
        # Closed during a long timed wait, as in a missile's flight.
        xdotool(env, "key", "w")
        probe.expect("key 119")
        probe.expect("waiting")
        xlib = Xlib(display)
        xlib.send_close(window)
        xlib.close()
        probe.expect("end 0")
        status = probe.wait()
        if status != 0:
            raise Failure("the probe ended with status %d" % status)
    finally:
        probe.stop()


def run_close(program_path, env, display):
    program = Program([program_path], env, cwd=os.path.dirname(program_path))
    try:
        window = find_window(env)
        _, (width, height) = window_geometry(env, window)
        xlib = Xlib(display)
        try:
            # The menu's panels cross the middle row.
            poll("the game's menu", lambda: True if xlib.row_has_colour(window, width, height // 2) else None)
            xlib.send_close(window)
        finally:
            xlib.close()
        status = program.wait()
        if status != 0:
            raise Failure("the program ended with status %d" % status)
    finally:
        program.stop()


def check(args, display):
    what, program = args
    if what not in ("probe", "close"):
        raise Failure("no such test: %s (probe or close)" % what)
    # SDL drops a click that comes within 10 ms of the window gaining the focus (the click that
    # brings a window to the front); without a window manager the focus comes with the pointer,
    # so the test's first click could be taken for one.
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_MOUSE_FOCUS_CLICKTHROUGH="1")
    (run_probe if what == "probe" else run_close)(os.path.abspath(program), env, display)


def main():
    return run_under_xvfb(__doc__, DISPLAY_SIZE, check, arguments=2)


if __name__ == "__main__":
    sys.exit(main())
