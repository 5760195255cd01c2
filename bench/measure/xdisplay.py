"""The X display of the measurements and the few Xlib calls they need, through ctypes: find the
game's window, read what it shows, move the pointer, and read a process's processor time. Every
time is time.perf_counter() in seconds.

The display is the one named by QUADRAKE_MEASURE_DISPLAY, whose X server is already running (for
instance a desktop's, to measure with its window manager and graphics driver); without it each
measurement starts an Xvfb of its own, 1400x1000."""

import argparse
import contextlib
import ctypes
import ctypes.util
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no cache of the shared module in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from xvfb import start_xvfb

IS_VIEWABLE = 2
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p),
    ]


class XImage(ctypes.Structure):
    # The leading fields only; the image is always handled through its pointer.
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
    ]


def _load(name):
    path = ctypes.util.find_library(name)
    if path is None:
        raise RuntimeError("lib%s is not installed" % name)
    return ctypes.CDLL(path)


_xlib = _load("X11")
_xtst = _load("Xtst")
_xlib.XOpenDisplay.restype = ctypes.c_void_p
_xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
_xlib.XDefaultRootWindow.restype = ctypes.c_ulong
_xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                             ctypes.POINTER(ctypes.c_uint)]
_xlib.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
_xlib.XFree.argtypes = [ctypes.c_void_p]
_xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
_xlib.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                        ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
_xlib.XGetImage.restype = ctypes.POINTER(XImage)
_xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_xlib.XGetSubImage.restype = ctypes.POINTER(XImage)
_xlib.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.POINTER(XImage),
                               ctypes.c_int, ctypes.c_int]
_xlib.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
_xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_xlib.XFlush.argtypes = [ctypes.c_void_p]
_xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_ulong]

# A window that goes away while it is being looked at is no reason to stop: X errors are ignored.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, event: 0)
_xlib.XSetErrorHandler(_ERROR_HANDLER)


DISPLAY_VARIABLE = "QUADRAKE_MEASURE_DISPLAY"
XVFB_SIZE = (1400, 1000)
# The window's title is "QUADRAKE" until the game first says what it waits for, then
# "QUADRAKE - main menu", "QUADRAKE - player 1 aiming", ...
GAME_TITLE = "QUADRAKE"


def is_game_title(title):
    return title == GAME_TITLE or (title or "").startswith(GAME_TITLE + " - ")


@contextlib.contextmanager
def measurement_display():
    """The display to measure on, as (Display, server): the display named by
    QUADRAKE_MEASURE_DISPLAY with its own X server (server None: not started here, so neither
    timed nor ended), or else a fresh Xvfb (its process), ended with the block. The display is
    printed first, so that every figure says where it was taken. The connection stays open for
    the whole block: an X server resets when its last client leaves, and would otherwise do so
    between the programs a measurement starts one after another."""
    # A measurement that is terminated still ends what it started (its finally blocks run).
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    name = os.environ.get(DISPLAY_VARIABLE)
    server = None
    if name:
        print("display %s (from %s)" % (name, DISPLAY_VARIABLE), flush=True)
    else:
        server, name = start_xvfb(XVFB_SIZE)
        print("display %s (Xvfb %dx%d started for this measurement)" % (name, *XVFB_SIZE), flush=True)
    try:
        x = Display(name)
        try:
            yield x, server
        finally:
            x.close()
    finally:
        if server:
            server.kill()
            server.wait()


class Display:
    def __init__(self, name, timeout=2.0):
        # A server whose last client has just left (the measurement before this one) is resetting
        # and refuses connections for a moment.
        self.name = name
        end = time.perf_counter() + timeout
        self.handle = _xlib.XOpenDisplay(name.encode())
        while not self.handle and time.perf_counter() < end:
            time.sleep(0.01)
            self.handle = _xlib.XOpenDisplay(name.encode())
        if not self.handle:
            raise RuntimeError("cannot open display %s: is its X server running?" % name)
        self.root = _xlib.XDefaultRootWindow(self.handle)
        self._image = None
        self._image_size = None

    def close(self):
        if self._image:
            _xlib.XDestroyImage(self._image)
        _xlib.XCloseDisplay(self.handle)

    def _children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not _xlib.XQueryTree(self.handle, window, ctypes.byref(root), ctypes.byref(parent),
                                ctypes.byref(children), ctypes.byref(count)):
            return []
        found = [children[i] for i in range(count.value)]
        if children:
            _xlib.XFree(children)
        return found

    def _name(self, window):
        name = ctypes.c_char_p()
        if not _xlib.XFetchName(self.handle, window, ctypes.byref(name)) or not name.value:
            return None
        text = name.value.decode(errors="replace")
        _xlib.XFree(name)
        return text

    def find_window(self, is_title=is_game_title):
        """The first window whose title passes is_title (the game's title, whichever screen it
        names, unless told otherwise), searched from the root down; None while there is none."""
        pending = [self.root]
        while pending:
            window = pending.pop(0)
            if window != self.root and is_title(self._name(window)):
                return window
            pending.extend(self._children(window))
        return None

    def viewable(self, window):
        attributes = XWindowAttributes()
        if not _xlib.XGetWindowAttributes(self.handle, window, ctypes.byref(attributes)):
            return False
        return attributes.map_state == IS_VIEWABLE

    def area(self, window):
        """(x, y, width, height) of the window on the screen."""
        attributes = XWindowAttributes()
        _xlib.XGetWindowAttributes(self.handle, window, ctypes.byref(attributes))
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        _xlib.XTranslateCoordinates(self.handle, window, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                    ctypes.byref(child))
        return x.value, y.value, attributes.width, attributes.height

    def grab(self, area):
        """What the screen shows in the area, as bytes (4 a pixel), read into one reused image."""
        x, y, w, h = area
        if self._image is None or self._image_size != (w, h):
            if self._image:
                _xlib.XDestroyImage(self._image)
            self._image = _xlib.XGetImage(self.handle, self.root, x, y, w, h, ALL_PLANES, Z_PIXMAP)
            self._image_size = (w, h)
        else:
            _xlib.XGetSubImage(self.handle, self.root, x, y, w, h, ALL_PLANES, Z_PIXMAP, self._image, 0, 0)
        image = self._image.contents
        return ctypes.string_at(image.data, image.bytes_per_line * image.height)

    def move_pointer(self, x, y):
        """Moves the pointer to screen position (x, y), as a real mouse would, and waits until the
        server has done it."""
        _xtst.XTestFakeMotionEvent(self.handle, -1, x, y, 0)
        _xlib.XSync(self.handle, 0)


def non_black_share(picture):
    """The share of the pixels of a grabbed picture that are not black (each pixel's pad byte
    ignored)."""
    pixels = memoryview(picture).cast("I")
    black = [p & 0xFFFFFF for p in pixels].count(0)
    return 1 - black / len(pixels)


def argument_parser(doc):
    """The command line every measurement shares: the build directory (a Release build with bin/quadrake
    and bin/quadrake_pace_probe) and environment settings for the game."""
    parser = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    # Absolute, because the game is started in its own folder.
    parser.add_argument("build_dir", type=os.path.abspath)
    parser.add_argument("--env", action="append", default=[], metavar="NAME=VALUE",
                        help="an environment setting for the game, e.g. an SDL hint")
    return parser


def program_environment(display, settings=()):
    """The environment for a program on the display, with NAME=VALUE settings added (SDL's hints
    among them, to try a change without building anything)."""
    env = dict(os.environ, DISPLAY=display)
    env.pop("SDL_VIDEODRIVER", None)
    for setting in settings:
        name, _, value = setting.partition("=")
        env[name] = value
    return env


def wait_for_window(display, timeout=10.0, title=GAME_TITLE, is_title=is_game_title):
    """The game's window (or the window whose title passes is_title) once it is on the screen,
    and the time it was first seen there."""
    end = time.perf_counter() + timeout
    while time.perf_counter() < end:
        window = display.find_window(is_title)
        if window is not None and display.viewable(window):
            return window, time.perf_counter()
        time.sleep(0.0005)
    raise RuntimeError("no window '%s' within %.0f s" % (title, timeout))


def processor_seconds(pid):
    """User plus system time of the whole process (all its threads) so far, from /proc/PID/stat."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def run_seconds(pid):
    """Time the process's threads have spent on a processor, from their schedstat: nanosecond
    resolution where the stat file counts in clock ticks."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as schedstat:
                total += int(schedstat.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9


# A demo that starts a game and then leaves the mouse alone for an hour: the game waits in the first
# turn. The last action keeps the demo, and so the game, running until then.
BATTLE_DEMO = "wait 300\nclick 130 146\nwait 3600000\nmouse 0 0\n"


class Game:
    """The game in its window on the display, started with an optional demo script; ended (by
    SIGTERM, as closing the window ends it) when the block ends."""

    def __init__(self, program, env, x, demo=None):
        self.x = x
        self._script = None
        command = [program]
        if demo is not None:
            self._script = tempfile.NamedTemporaryFile("w", suffix=".txt")
            self._script.write(demo)
            self._script.flush()
            command += ["--script", self._script.name]
        self.process = subprocess.Popen(command, env=env, cwd=os.path.dirname(program))
        self.window, _ = wait_for_window(x)
        self.area = x.area(self.window)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.process.terminate()
        self.process.wait(timeout=10)
        if self._script:
            self._script.close()

    def picture_point(self, fx, fy):
        """The screen position at the fractions fx, fy of the window."""
        x, y, w, h = self.area
        return x + int(fx * w), y + int(fy * h)

    def wait_for_screen(self, screen, timeout=10.0):
        """Waits until the window shows the main menu ("menu": grey panels, most of the picture)
        or a battle ("battle": a wireframe on black); a run that never gets there is an error."""
        low, high = {"menu": (0.3, 1.0), "battle": (0.02, 0.3)}[screen]
        end = time.perf_counter() + timeout
        while time.perf_counter() < end:
            if low <= non_black_share(self.x.grab(self.area)) <= high:
                return
            time.sleep(0.05)
        raise RuntimeError("the window never showed the " + screen)

    def wait_until_still(self, area, quiet=0.5, timeout=10.0):
        """Waits until the area has not changed for quiet seconds."""
        end = time.perf_counter() + timeout
        last, since = None, time.perf_counter()
        while time.perf_counter() < end:
            picture = self.x.grab(area)
            if picture != last:
                last, since = picture, time.perf_counter()
            elif time.perf_counter() - since >= quiet:
                return picture
            time.sleep(0.005)
        raise RuntimeError("the window did not come to rest")


_REFRESH_QUERY = """
import ctypes, ctypes.util, sys
sdl = ctypes.CDLL(ctypes.util.find_library("SDL2-2.0"))
class DisplayMode(ctypes.Structure):
    _fields_ = [("format", ctypes.c_uint32), ("w", ctypes.c_int), ("h", ctypes.c_int),
                ("refresh_rate", ctypes.c_int), ("driverdata", ctypes.c_void_p)]
mode = DisplayMode()
SDL_INIT_VIDEO = 0x20
ok = sdl.SDL_Init(SDL_INIT_VIDEO) == 0 and sdl.SDL_GetCurrentDisplayMode(0, ctypes.byref(mode)) == 0
print(mode.refresh_rate if ok else 0)
"""


def display_refresh_rate(display):
    """The refresh rate in Hz that SDL reports for the display, or None when it reports none (the
    window then paces its frames at 60 Hz). Asked in a process of its own, so that SDL leaves this
    one's X connections alone."""
    env = program_environment(display)
    done = subprocess.run([sys.executable, "-c", _REFRESH_QUERY], env=env, capture_output=True, text=True)
    rate = int(done.stdout.strip() or 0)
    return rate if rate > 0 else None
