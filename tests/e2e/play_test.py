#!/usr/bin/env python3
"""A whole game played in the real window on a virtual X display, as a player plays it: xdotool
clicks the tabs and the page controls, starts a game of three players, aims, sets the power with
"+" and "-", fires until one player is left, clicks OK on the results and QUIT in the menu. The
game is recorded with --record; the recording is then replayed headless with a screenshot at
each moment the test photographed the window, and every game pixel of the window (sampled at
the centre of its enlarged rectangle) must show the colour of the headless screenshot. The
replay must end in the same state as the game in the window and record the same actions. Along
the way: F12 writes numbered screenshots of the screen as it is, F11 and Alt+Enter never reach
the game, and the title names what the game waits for. Two short sessions show the menu with
--integer-scale and with --square-pixels and end by closing the window; a third shows the menu
and the battle in windows of other sizes, so that every game pixel is seen at three sizes of
each screen.

    play_test.py PROGRAM

Exits 77 (skipped) when Xvfb or xdotool is missing.
"""

import ctypes
import json
import os
import shlex
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.dont_write_bytecode = True  # no cache of window_test.py in the source tree
from under_xvfb import run_under_xvfb
from window_test import Failure, GameInWindow, Xlib, poll, resize, shell_values, window_geometry, xdotool

SEED = "2024"
PACE = "0.25"
# Room for a window of twice 640x480: the battle is then shown pixel for pixel, the menu four
# times across and 4.8 times down.
DISPLAY_SIZE = (1920, 1200)
MENU_SCREEN = (320, 200)
BATTLE_SCREEN = (640, 480)
STEADY_TIMEOUT = 20.0
# The other window sizes: the menu in the default window of a 1400x1000 desktop and in a small
# one, the battle where each of its pixels is shown 2.25 and 2.5 times across (the game's window
# shows it twice).
MENU_SIZES = [(1269, 952), (1000, 750)]
BATTLE_SIZES = [(1440, 1080), (1600, 1200)]

# The shots of this seed: the mouse (driver units), then "+" (positive) or "-" presses.
# Player 1 hits player 2, player 3 misses, player 1 hits player 3 and wins 2 to 0.
SHOTS = [((337, 346), 12), ((100, 200), -7), ((232, 124), 8)]

# Menu pixels of the controls.
PLAYERS_TAB, PHYSICS_TAB, GEOLOGY_TAB, ABOUT_TAB, QUIT_TAB, START_TAB = (
    (65, 49), (65, 64), (65, 79), (65, 105), (65, 120), (65, 146))
ONE_PLAYER_MORE = (215, 97)
GRAVITY_UP = (245, 67)
TRACE_ON = (189, 67)
RESULTS_OK = (220, 125)


# --- The window's layout, as src/window/window_layout.cpp computes it --------------------------

def picture_rect(area, screen, integer=False, square=False):
    """Where the screen is shown in the window: (x, y, w, h)."""
    aspect = screen if square else (4, 3)
    if integer:
        for across in range(area[0] // screen[0], 0, -1):
            down = (2 * across * aspect[1] * screen[0] + aspect[0] * screen[1]) // (2 * aspect[0] * screen[1])
            if down >= 1 and down * screen[1] <= area[1]:
                w, h = across * screen[0], down * screen[1]
                return ((area[0] - w) // 2, (area[1] - h) // 2, w, h)
    if area[0] * aspect[1] >= area[1] * aspect[0]:
        w, h = (2 * area[1] * aspect[0] + aspect[1]) // (2 * aspect[1]), area[1]
    else:
        w, h = area[0], (2 * area[0] * aspect[1] + aspect[0]) // (2 * aspect[0])
    return ((area[0] - w) // 2, (area[1] - h) // 2, w, h)


def pixel_centre(picture, screen, pixel):
    """The window pixel over the centre of a screen pixel."""
    x, y, w, h = picture
    return (x + (2 * pixel[0] + 1) * w // (2 * screen[0]), y + (2 * pixel[1] + 1) * h // (2 * screen[1]))


# --- Pictures -----------------------------------------------------------------------------------

def read_indexed_png(path):
    """(width, height, palette, rows) of an 8-bit palette PNG such as the game writes."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("%s is no PNG" % path)
    at, compressed, palette = 8, b"", []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            if (depth, colour_type) != (8, 3):
                raise Failure("%s is not an 8-bit indexed PNG" % path)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            compressed += body
    raw = zlib.decompress(compressed)
    rows, prior = [], bytearray(width)
    for y in range(height):
        kind, row = raw[y * (width + 1)], bytearray(raw[y * (width + 1) + 1:(y + 1) * (width + 1)])
        for i in range(width):
            left, up, corner = (row[i - 1] if i else 0), prior[i], (prior[i - 1] if i else 0)
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                guess = left + up - corner
                a, b, c = abs(guess - left), abs(guess - up), abs(guess - corner)
                row[i] = (row[i] + (left if a <= b and a <= c else up if b <= c else corner)) & 255
        rows.append(bytes(row))
        prior = row
    return width, height, palette, rows


class Capture:
    """A window's pixels: 32 bits each, blue, green, red and an unused byte."""

    def __init__(self, size, stride, data):
        self.size, self.stride, self.data = size, stride, data

    def __eq__(self, other):
        return isinstance(other, Capture) and self.data == other.data

    def rgb(self, x, y):
        at = y * self.stride + 4 * x
        return (self.data[at + 2], self.data[at + 1], self.data[at])


class Display(Xlib):
    """The Xlib calls beyond xdotool: the window's pixels."""

    def capture(self, window, size):
        """The window's pixels, as xwd would save them."""
        image = self.x.XGetImage(self.connection, int(window), 0, 0, size[0], size[1], 0xFFFFFF, 2)  # ZPixmap
        if not image:
            raise Failure("cannot read the window's pixels")
        if image.contents.bits_per_pixel != 32:
            raise Failure("the display does not keep 32 bits a pixel")
        stride = image.contents.bytes_per_line
        data = ctypes.string_at(image.contents.data, stride * size[1])
        self.x.XFree(image.contents.data)
        self.x.XFree(image)
        return Capture(size, stride, data)


def compare(capture, png_path, integer=False, square=False):
    """Every game pixel of the window against the headless screenshot; the borders are black."""
    width, height, palette, rows = read_indexed_png(png_path)
    screen = (width, height)
    size = capture.size
    picture = picture_rect(size, screen, integer, square)
    wrong = []
    for y in range(height):
        for x in range(width):
            got = capture.rgb(*pixel_centre(picture, screen, (x, y)))
            want = palette[rows[y][x]]
            if got != want:
                wrong.append((x, y, got, want))
    px, py, pw, ph = picture
    outside = [(px - 1, py + ph // 2), (px + pw, py + ph // 2),
               (px + pw // 2, py - 1), (px + pw // 2, py + ph)]
    for wx, wy in outside:
        if 0 <= wx < size[0] and 0 <= wy < size[1] and capture.rgb(wx, wy) != (0, 0, 0):
            wrong.append(("border", wx, wy))
    if wrong:
        raise Failure("%s: %d pixels differ from the window, first %s"
                      % (os.path.basename(png_path), len(wrong), wrong[:3]))


# --- A session in the window --------------------------------------------------------------------

class Session(GameInWindow):
    def __init__(self, program, options, env, display, work):
        self.display, self.work = display, work
        self.record = os.path.join(work, "recording.txt")
        self.launch([program, "--seed", SEED, "--pace", PACE, "--record", self.record] + options, env, work)
        self.shots = []  # (name, the window's pixels, lines of the recording by then)

    def title(self):
        return xdotool(self.env, "getwindowname", self.window).strip()

    def wait_for_title(self, status):
        wanted = "QUADRAKE - " + status
        poll("the title %r" % wanted, lambda: True if self.title().startswith(wanted) else None)

    def point(self, mode, pixel):
        screen = MENU_SCREEN if mode == 13 else BATTLE_SCREEN
        return pixel_centre(picture_rect(self.size, screen), screen, pixel)

    def move(self, mode, pixel):
        x, y = self.point(mode, pixel)
        xdotool(self.env, "mousemove", "--window", self.window, str(x), str(y))

    def click(self, mode, pixel):
        x, y = self.point(mode, pixel)
        xdotool(self.env, "mousemove", "--window", self.window, str(x), str(y), "click", "1")
        time.sleep(0.15)

    def keys(self, *names):
        xdotool(self.env, "key", "--delay", "40", *names)

    def steady(self):
        """The window's pixels once they no longer change."""
        deadline = time.monotonic() + STEADY_TIMEOUT
        last = None
        while time.monotonic() < deadline:
            pixels = self.display.capture(self.window, self.size)
            if pixels == last:
                return pixels
            last = pixels
            time.sleep(0.2)
        raise Failure("the window kept changing")

    def recorded_lines(self):
        with open(self.record) as file:
            text = file.read()
        return text[:text.rfind("\n") + 1].splitlines()

    def photograph(self, name):
        pixels = self.steady()
        time.sleep(0.1)  # a few polls more: the recording holds everything the game has seen
        self.shots.append((name, pixels, len(self.recorded_lines())))


def play_menu(session):
    session.wait_for_title("main menu")
    session.photograph("menu_players")
    # F12 twice: two screenshots of the menu, numbered, the second beside the first.
    session.keys("F12")
    notice = "screenshot saved as %s" % os.path.join(session.work, "quadrake-0001.png")
    poll("the screenshot notice", lambda: True if notice in session.title() else None)
    session.keys("F12")
    second = os.path.join(session.work, "quadrake-0002.png")
    poll("the second screenshot", lambda: os.path.exists(second) or None)
    session.click(13, ONE_PLAYER_MORE)
    session.photograph("menu_three_players")
    session.click(13, PHYSICS_TAB)
    session.click(13, GRAVITY_UP)
    session.photograph("menu_physics")
    session.click(13, GEOLOGY_TAB)
    session.click(13, TRACE_ON)
    session.photograph("menu_geology")
    session.click(13, ABOUT_TAB)
    session.photograph("menu_about")
    session.click(13, PLAYERS_TAB)
    session.click(13, START_TAB)


def aim_and_fire(session, player, shot, next_status):
    (mouse_x, mouse_y), power = shot
    session.wait_for_title("player %d aiming" % player)
    session.photograph("turn_player%d" % player)
    session.move(12, (mouse_x, mouse_y))
    # "+" and "-" both, ending at the shot's power.
    extra = 3
    if power >= 0:
        session.keys(*(["plus"] * (power + extra) + ["minus"] * extra))
    else:
        session.keys(*(["minus"] * (-power + extra) + ["plus"] * extra))
    session.photograph("aim_player%d" % player)
    session.click(12, (mouse_x, mouse_y))
    session.wait_for_title(next_status)


def play_game(session):
    play_menu(session)
    aim_and_fire(session, 1, SHOTS[0], "player 3 aiming")
    aim_and_fire(session, 3, SHOTS[1], "player 1 aiming")
    aim_and_fire(session, 1, SHOTS[2], "results")
    session.photograph("results")
    session.click(13, RESULTS_OK)
    session.wait_for_title("main menu")
    session.photograph("menu_again")
    session.click(13, QUIT_TAB)
    session.end()


# --- The replay ---------------------------------------------------------------------------------

def replay_script(lines, shots, work):
    """The recording with a screenshot at each photograph: just before the next thing the player
    did, when the game had long finished with everything before. The times stay as they were."""
    marks = {}
    for index, (name, _, count) in enumerate(shots):
        shot = os.path.join(work, "replay_%02d_%s.png" % (index, name))
        marks.setdefault(count, []).append("screenshot %s" % shot)
    out, pending = [], []
    for number, line in enumerate(lines):
        pending.extend(marks.pop(number, []))
        if pending and line.startswith("wait "):
            ms = int(line.split()[1])
            if ms < 2:
                raise Failure("no time between a photograph and the next action (line %d)" % (number + 1))
            out += ["wait %d" % (ms - 1)] + pending + ["wait 1"]
            pending = []
        else:
            out.append(line)
    if pending or marks:
        raise Failure("a photograph after the recording's last wait")
    return out


def replay(program, session_work, shots, env):
    lines = open(os.path.join(session_work, "recording.txt")).read().splitlines()
    header = lines[0]
    marker = "recording, seed %s: replay with " % SEED
    if not header.startswith("# quadrake ") or marker not in header:
        raise Failure("the recording's first line does not name the seed and the replay: %r" % header)
    command = shlex.split(header.split(marker, 1)[1])
    expected = ["quadrake", "--headless", "--seed", SEED, "--pace", PACE, "--script",
                os.path.join(session_work, "recording.txt")]
    if command != expected:
        raise Failure("the replay command is %r, expected %r" % (command, expected))
    for name in ("f11", "f12", "enter"):
        if "key " + name in lines:
            raise Failure("the game was given the key %s" % name)

    script = os.path.join(session_work, "replay.txt")
    with open(script, "w") as file:
        file.write("\n".join(replay_script(lines, shots, session_work)) + "\n")
    rerecord = os.path.join(session_work, "replayed.txt")
    result = subprocess.run([program] + command[1:-1] + [script, "--record", rerecord], cwd=session_work,
                            env=env, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise Failure("the replay ended with status %d: %s" % (result.returncode, result.stderr))

    with open(os.path.join(session_work, "recording.txt.state.json")) as file:
        played = json.load(file)
    with open(rerecord + ".state.json") as file:
        replayed = json.load(file)
    if played != replayed:
        differing = sorted(k for k in played if played.get(k) != replayed.get(k))
        raise Failure("the replay ends in another state: %s differ" % differing)
    if open(rerecord).read().splitlines()[1:] != lines[1:]:
        raise Failure("recording the replay gives other actions than the recording")
    return played


def check_shots(shots, work, integer=False, square=False):
    for index, (name, pixels, _) in enumerate(shots):
        compare(pixels, os.path.join(work, "replay_%02d_%s.png" % (index, name)), integer, square)


def run_game(program, env, display_name, work):
    display = Display(display_name)
    session = Session(program, [], env, display, work)
    try:
        play_game(session)
    finally:
        session.stop()
        display.close()
    final = replay(program, work, session.shots, env)
    check_shots(session.shots, work)
    players = final["players"]
    if [p["state"] for p in players[:3]] != [1, -2, -2] or [p["score"] for p in players[:3]] != [2, 0, 0]:
        raise Failure("the game did not end with player 1 winning 2 to 0: %s" % players[:3])
    # F12's screenshots are the screen at that moment, the same file the headless mode writes.
    first_shot = os.path.join(work, "replay_00_menu_players.png")
    for name in ("quadrake-0001.png", "quadrake-0002.png"):
        with open(os.path.join(work, name), "rb") as saved, open(first_shot, "rb") as headless:
            if saved.read() != headless.read():
                raise Failure("%s is not the screen as it was" % name)


def run_menu_only(program, env, display_name, work, option, integer, square):
    """A session that shows the menu with a scaling option and ends by closing the window."""
    display = Display(display_name)
    session = Session(program, [option], env, display, work)
    try:
        session.wait_for_title("main menu")
        session.click(13, GEOLOGY_TAB)
        session.photograph("menu_geology")
        # The window's own keys, which the game never sees: the recording shows no key for them.
        # (Without a window manager the whole screen is not shown, and SDL's idea of the window's
        # size no longer matches it: no clicks after these.)
        session.keys("F11", "F11", "alt+Return", "alt+Return")
        time.sleep(0.5)
        display.send_close(session.window)
        session.end()
    finally:
        session.stop()
        display.close()
    replay(program, work, session.shots, env)
    check_shots(session.shots, work, integer, square)


def run_sizes(program, env, display_name, work):
    """A session that shows the menu and the battle in windows resized to other sizes."""
    display = Display(display_name)
    session = Session(program, [], env, display, work)
    try:
        session.wait_for_title("main menu")
        for size in MENU_SIZES:
            resize(env, session.window, size)
            session.size = size
            session.photograph("menu_%dx%d" % size)
        session.click(13, START_TAB)
        session.wait_for_title("player 1 aiming")
        # The whole window must lie on the display to be read: it goes to the corner first.
        xdotool(env, "windowmove", session.window, "0", "0")
        poll("the window in the corner",
             lambda: True if window_geometry(env, session.window)[0] == (0, 0) else None)
        for size in BATTLE_SIZES:
            resize(env, session.window, size)
            session.size = size
            session.photograph("battle_%dx%d" % size)
        display.send_close(session.window)
        session.end()
    finally:
        session.stop()
        display.close()
    replay(program, work, session.shots, env)
    check_shots(session.shots, work)


def check(args, display):
    program = os.path.abspath(args[0])
    # See window_test.py: a click within 10 ms of the focus must count.
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_MOUSE_FOCUS_CLICKTHROUGH="1")
    # The sessions run in directories of their own; the program finds its font beside itself.
    with tempfile.TemporaryDirectory(prefix="quadrake-play-") as work:
        for name in ("game", "integer", "square", "sizes"):
            os.mkdir(os.path.join(work, name))
        run_game(program, env, display, os.path.join(work, "game"))
        run_sizes(program, env, display, os.path.join(work, "sizes"))
        for name, option, integer, square in [("integer", "--integer-scale", True, False),
                                              ("square", "--square-pixels", False, True)]:
            run_menu_only(program, env, display, os.path.join(work, name), option, integer, square)


def main():
    return run_under_xvfb(__doc__, DISPLAY_SIZE, check)


if __name__ == "__main__":
    sys.exit(main())
