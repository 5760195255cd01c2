#!/usr/bin/env python3
"""The window's sound on a virtual X display. A demo of extras mode (two computer players from
START to the results) plays in the window with SDL's disk audio driver, which writes what the
device is given into a file: the same sounds must be there as in the headless rendering of the same
game (--sound-out), each after the one before by the same time, within the full scale. With no
audio device at all the same demo plays silent to its end and says so once. M in extras mode mutes
and unmutes, the title saying so, and never reaches the game; in the classic game M is the game's.

    sound_window_test.py PROGRAM

Exits 77 (skipped) when Xvfb or xdotool is missing.
"""

import os
import struct
import subprocess
import sys
import tempfile
import time
import wave

sys.dont_write_bytecode = True  # no cache of the shared modules in the source tree
from under_xvfb import Failure, demo_folder, run_under_xvfb

RATE = 44100
GAME = ["--extras", "--players", "sharp,fair", "--seed", "1"]
# START, then long enough for the battle and the results' fanfare.
DEMO = "wait 300\nclick 130 146\nwait 17000\n"
# How far the window's sounds may fall from the headless game clock's: a few audio buffers, and a
# share of the time between them. The window's clock also counts the game's own work (the
# computers' trial shots, the drawing), and on a loaded machine the disk driver's thread, which
# writes one buffer each time it wakes, falls behind the wall clock.
SLACK_SECONDS = 0.2
SLACK_SHARE = 0.3
HEADROOM = 0.891  # -1 dB of the full scale


def onsets(samples, quiet=0.1, level=0.01):
    """The start times of the sounds that follow at least `quiet` seconds of silence."""
    found, needed = [], int(quiet * RATE)
    run = needed
    for i, sample in enumerate(samples):
        if abs(sample) > level:
            if run >= needed:
                found.append(i / RATE)
            run = 0
        else:
            run += 1
    return found


def headless_track(program, work, script):
    path = os.path.join(work, "headless.wav")
    subprocess.run([program, "--headless", "--script", script, "--sound-out", path, *GAME], check=True)
    with wave.open(path) as track:
        frames = track.getnframes()
        return [s / 32768 for s in struct.unpack("<%dh" % frames, track.readframes(frames))]


def window_run(program, env, work, script):
    """Plays the demo in the window; its standard error and status."""
    done = subprocess.run([program, "--script", script, *GAME], env=env, cwd=work, capture_output=True,
                          text=True, timeout=120)
    return done.stderr, done.returncode


def check_disk(program, env, work, script):
    expected = onsets(headless_track(program, work, script))
    raw = os.path.join(work, "window.raw")
    stderr, status = window_run(program, dict(env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw), work, script)
    if status != 0:
        raise Failure("the window's game ended with status %d: %s" % (status, stderr))
    with open(raw, "rb") as played:
        data = played.read()
    samples = struct.unpack("=%df" % (len(data) // 4), data[: len(data) // 4 * 4])
    heard = onsets(samples)
    if len(heard) != len(expected):
        raise Failure("the window played %d sounds, the headless game %d: %r against %r"
                      % (len(heard), len(expected), heard, expected))
    for i in range(1, len(heard)):
        gap, wanted = heard[i] - heard[0], expected[i] - expected[0]
        if abs(gap - wanted) > SLACK_SECONDS + SLACK_SHARE * wanted:
            raise Failure("sound %d came %.3f s after the first in the window, %.3f s headless" % (i, gap, wanted))
    peak = max(abs(s) for s in samples)
    if not 0.1 < peak <= HEADROOM:
        raise Failure("the window's loudest sample is %.3f of the full scale" % peak)


# Ways of having no sound device: no audio driver of that name, and ALSA (which prints each step
# of a failed search itself) without the sound card it is sent to.
NO_DEVICE = ({"SDL_AUDIODRIVER": "no_such_driver"}, {"SDL_AUDIODRIVER": "alsa", "AUDIODEV": "hw:NoSuchCard"})


def check_no_device(program, env, work, script):
    for settings in NO_DEVICE:
        stderr, status = window_run(program, dict(env, **settings), work, script)
        if status != 0:
            raise Failure("without a sound device (%r) the game ended with status %d: %s" % (settings, status, stderr))
        lines = [line for line in stderr.splitlines() if line]
        if len(lines) != 1 or "no sound device" not in lines[0] or "playing silent" not in lines[0]:
            raise Failure("without a sound device (%r) standard error was %r" % (settings, stderr))


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True, text=True).stdout


def poll(what, attempt, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = attempt()
        if result is not None:
            return result
        time.sleep(0.05)
    raise Failure("timed out waiting for " + what)


def check_mute_key(program, env, work, options, caught):
    """M pressed twice in the main menu, then Esc; the titles seen and the keys the game got."""
    record = os.path.join(work, "mute%d.txt" % caught)
    env = dict(env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(work, "mute.raw"))
    process = subprocess.Popen([program, "--record", record, *options], env=env, cwd=work,
                               stderr=subprocess.DEVNULL)
    try:
        def find():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^QUADRAKE - main menu"],
                                   env=env, capture_output=True, text=True).stdout.split()
            return found[0] if found else None
        window = poll("the main menu", find)
        title = lambda: xdotool(env, "getwindowname", window).strip()
        xdotool(env, "mousemove", "--window", window, "10", "10")
        for state in ("off", "on"):
            xdotool(env, "key", "--window", window, "m")
            wanted = "QUADRAKE - main menu" + (" - sound %s (M)" % state if caught else "")
            if caught:
                poll("the title %r" % wanted, lambda: True if title() == wanted else None)
            else:
                time.sleep(0.5)
                if title() != wanted:
                    raise Failure("without sound M changed the title to %r" % title())
        # The game may end and take its window away before xdotool is done with it.
        subprocess.run(["xdotool", "key", "--window", window, "Escape"], env=env, capture_output=True)
        if process.wait(timeout=20) != 0:
            raise Failure("Esc in the main menu ended the game with status %d" % process.returncode)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    with open(record) as recording:
        typed = sum(1 for line in recording if line.split()[:2] == ["key", "m"])
    if typed != (0 if caught else 2):
        raise Failure("the game got M %d times with options %r" % (typed, options))


def check(args, display):
    program = os.path.abspath(args[0])
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
    with tempfile.TemporaryDirectory() as work:
        # Extras mode in the window keeps its settings: here, never in the player's own folder.
        env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
        script = demo_folder(work, program, DEMO)
        check_disk(program, env, work, script)
        check_no_device(program, env, work, script)
        check_mute_key(program, env, work, ["--extras"], True)
        check_mute_key(program, env, work, [], False)


def main():
    return run_under_xvfb(__doc__, (1280, 1024), check)


if __name__ == "__main__":
    sys.exit(main())
