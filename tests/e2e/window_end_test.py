#!/usr/bin/env python3
"""How a game in the window ends, and what it leaves, on a virtual X display: SIGHUP, SIGTERM and
SIGINT at random moments of random play end it as closing the window does, and its recording
replays headless to the same state with the same input; a recording that the file-size limit
stops is told in the title while the game goes on, ends the program with status 1 and replays as
far as it goes; F12 under the file-size limit says "not saved" in the title instead of killing
the game; a demo (--script without --headless) lasts to the end of its trailing wait.

    window_end_test.py PROGRAM

Exits 77 (skipped) when Xvfb or xdotool is missing. QUADRAKE_SIGNAL_SEED=N picks other moments.
"""

import json
import os
import random
import resource
import shlex
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no cache of window_test.py in the source tree
from window_test import Failure, Xlib, find_window, poll, window_geometry, xdotool
from under_xvfb import run_under_xvfb

DISPLAY_SIZE = (1400, 1000)
TIMEOUT = 30


def read_lines(path):
    with open(path, "rb") as file:
        return file.read().splitlines()


def with_file_size(limit):
    def set_limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))
    return set_limit


class Game:
    def __init__(self, program, args, env, work, file_size=None):
        self.env = env
        self.process = subprocess.Popen([program] + args, cwd=work, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True,
                                        preexec_fn=with_file_size(file_size) if file_size else None)
        try:
            self.window = find_window(env)
        except Failure:
            self.stop()
            raise Failure("no window for %s: %s" % (" ".join(args), self.process.stderr.read())) from None

    def title(self):
        return xdotool(self.env, "getwindowname", self.window).strip()

    def wait_for_title(self, part):
        poll("%r in the title" % part, lambda: True if part in self.title() else None)

    def play_randomly(self, rng, seconds, moves_only=False):
        """Moves, clicks and keys anywhere in the window, as a restless player would (or only
        moves, for a player who never quits)."""
        (x, y), (width, height) = window_geometry(self.env, self.window)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and self.process.poll() is None:
            pick = rng.random()
            at = [str(rng.randrange(width)), str(rng.randrange(height))]
            if pick < 0.5 or moves_only:
                action = ["mousemove", "--window", self.window, *at]
            elif pick < 0.8:
                action = ["mousemove", "--window", self.window, *at, "click", str(rng.choice([1, 1, 1, 3]))]
            else:
                action = ["key", rng.choice(["plus", "minus", "t", "Return", "space", "Escape"])]
            try:
                xdotool(self.env, *action)
            except subprocess.CalledProcessError:
                # The player quit the game, and the window went with it; the program may still be
                # on its way out.
                try:
                    self.process.wait(timeout=TIMEOUT)
                except subprocess.TimeoutExpired:
                    raise Failure("xdotool %s failed while the game went on" % " ".join(action)) from None
                return
            time.sleep(rng.uniform(0, 0.08))

    def end(self):
        try:
            status = self.process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end") from None
        return status, self.process.stderr.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def replay(program, work, recording, env):
    """Replays the recording headless, as its first line says, recording the replay."""
    header = read_lines(os.path.join(work, recording))[0].decode()
    marker = ": replay with quadrake "
    if marker not in header:
        raise Failure("the recording's first line does not say how to replay it: %r" % header)
    result = subprocess.run([program] + shlex.split(header.split(marker, 1)[1]) + ["--record", "again.txt"],
                            cwd=work, env=env, capture_output=True, text=True, timeout=TIMEOUT)
    if result.returncode != 0:
        raise Failure("the replay of %s ended with status %d: %s" % (recording, result.returncode, result.stderr))
    return read_lines(os.path.join(work, "again.txt"))


def check_signals(program, env, work, rng):
    for number, sig in enumerate([signal.SIGHUP, signal.SIGTERM, signal.SIGINT] * 2):
        folder = os.path.join(work, "signal%d" % number)
        os.mkdir(folder)
        pace = rng.choice(["0", "0.25", "1"])
        game = Game(program, ["--seed", str(rng.randint(1, 86400)), "--pace", pace, "--record", "r.txt"], env, folder)
        try:
            game.play_randomly(rng, rng.uniform(0.2, 3))
            if game.process.poll() is None:
                game.process.send_signal(sig)
            status, stderr = game.end()
        finally:
            game.stop()
        if (status, stderr) != (0, ""):
            raise Failure("%s: status %d, %r" % (sig.name, status, stderr))
        again = replay(program, folder, "r.txt", env)
        with open(os.path.join(folder, "r.txt.state.json")) as played, \
                open(os.path.join(folder, "again.txt.state.json")) as replayed:
            played, replayed = json.load(played), json.load(replayed)
        if played != replayed:
            raise Failure("%s at pace %s: the replay ends in another state (%s differ)"
                          % (sig.name, pace, sorted(k for k in played if played[k] != replayed.get(k))))
        if again[1:] != read_lines(os.path.join(folder, "r.txt"))[1:]:
            raise Failure("%s at pace %s: the replay gave the game other input" % (sig.name, pace))


def check_recording_stopped(program, env, work, rng):
    folder = os.path.join(work, "stopped")
    os.mkdir(folder)
    game = Game(program, ["--seed", "5", "--record", "r.txt"], env, folder, file_size=600)
    try:
        game.wait_for_title("main menu")
        while "recording stopped" not in game.title():
            game.play_randomly(rng, 0.3, moves_only=True)
            if game.process.poll() is not None:
                raise Failure("the game ended when the recording stopped")
        if "recording stopped: File too large" not in game.title():
            raise Failure("the title does not say why the recording stopped: %r" % game.title())
        game.play_randomly(rng, 0.5, moves_only=True)
        if game.process.poll() is not None:
            raise Failure("the game did not go on after the recording stopped")
        xlib = Xlib(env["DISPLAY"])
        xlib.send_close(game.window)
        xlib.close()
        status, stderr = game.end()
    finally:
        game.stop()
    if status != 1 or stderr != "quadrake: r.txt: cannot write the recording: File too large\n":
        raise Failure("a recording stopped short: status %d, %r" % (status, stderr))
    recorded = read_lines(os.path.join(folder, "r.txt"))
    if os.path.getsize(os.path.join(folder, "r.txt")) > 600 or os.path.exists(os.path.join(folder, "r.txt.state.json")):
        raise Failure("the stopped recording is past the limit or has a final state")
    if replay(program, folder, "r.txt", env)[1:len(recorded)] != recorded[1:]:
        raise Failure("the stopped recording does not replay as far as it goes")


def check_screenshot_not_saved(program, env, work):
    folder = os.path.join(work, "screenshot")
    os.mkdir(folder)
    game = Game(program, [], env, folder, file_size=1000)
    try:
        game.wait_for_title("main menu")
        xdotool(env, "key", "F12")
        game.wait_for_title("screenshot not saved: File too large")
        if game.process.poll() is not None:
            raise Failure("the game ended on F12 under the file-size limit")
        if os.listdir(folder):
            raise Failure("F12 left files: %s" % os.listdir(folder))
        xlib = Xlib(env["DISPLAY"])
        xlib.send_close(game.window)
        xlib.close()
        status, stderr = game.end()
    finally:
        game.stop()
    if (status, stderr) != (0, ""):
        raise Failure("after F12 under the file-size limit: status %d, %r" % (status, stderr))


def check_demo_waits(program, env, work):
    folder = os.path.join(work, "demo")
    os.mkdir(folder)
    with open(os.path.join(folder, "demo.txt"), "w") as script:
        script.write("wait 100\nclick 130 64\nwait 2500\n")
    begin = time.monotonic()
    game = Game(program, ["--script", "demo.txt"], env, folder)
    try:
        status, stderr = game.end()
    finally:
        game.stop()
    took = time.monotonic() - begin
    if (status, stderr) != (0, ""):
        raise Failure("the demo ended with status %d: %r" % (status, stderr))
    if took < 2.6:
        raise Failure("the demo ended after %.2f s, before its last wait was over (2.6 s)" % took)


def check(args, display):
    program = os.path.abspath(args[0])
    rng = random.Random(int(os.environ.get("QUADRAKE_SIGNAL_SEED", "3")))
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_MOUSE_FOCUS_CLICKTHROUGH="1")
    with tempfile.TemporaryDirectory(prefix="quadrake-window-end-") as work:
        check_demo_waits(program, env, work)
        check_screenshot_not_saved(program, env, work)
        check_recording_stopped(program, env, work, rng)
        check_signals(program, env, work, rng)


def main():
    return run_under_xvfb(__doc__, DISPLAY_SIZE, check)


if __name__ == "__main__":
    sys.exit(main())
