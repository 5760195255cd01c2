#!/usr/bin/env python3
"""The browser's build in headless Chromium: how soon the page shows the menu, what the waiting
tab costs, whether a missile's flight at --pace 1 keeps its time, and how much the browser loads.

    web_page.py SITE_DIR [--loads N] [--seconds S]

The site is served by src/web/serve.py on 127.0.0.1 (the gzip copies, as a player gets them).

- First frame: from the start of the navigation to the first frame on the canvas (the page's
  performance mark "quadrake first frame"), with the browser's cache and the service worker
  bypassed, N loads (default 10).
- Idle: the processor time of the renderer processes of the browser this script started (all
  their threads, /proc/PID/stat) over S seconds (default 10) in the main menu (35 s after the
  load, once Chromium's own work after a load is over) and in a turn with the mouse at rest, and
  the same for a blank page as the floor.
- Flight: START, aim, fire at --pace 1; the wall time from the press to the title of the next
  turn, against the game's own time of the flight (its pauses), which the page's recording
  holds: the press, then a move made once the next turn shows, at the first poll after it.
- Bundle: quadrake.wasm and quadrake.js, each gzip -9.

Limits: first frame (median) 60 ms; idle at most twice the blank page's (and at least the clock
ticks' resolution over S seconds); the flight within 5%; the bundle 300,000 bytes. Exit status 1
when one is missed. Needs Debian's chromium and python3-websocket (run with /usr/bin/python3).
"""

import argparse
import gzip
import os
import pathlib
import statistics
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
from browser_test import Page, Site  # noqa: E402
from chromium import Chromium  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
# After a load Chromium does its own work for a while: the program's optimising compile in its
# first second, a garbage collection some seconds later, the idle service worker stopped after
# 30 s. The waiting page is measured after that.
SETTLE_SECONDS = 35


def parent_of(pid):
    """The parent of a process, from /proc/PID/stat; None once it has gone."""
    try:
        return int(pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[1])
    except (OSError, IndexError, ValueError):
        return None


def renderer_seconds(browser_pid):
    """Processor seconds of the renderer processes of the one browser this script started."""
    total = 0
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            command = (entry / "cmdline").read_bytes()
            if b"--type=renderer" not in command:
                continue
            fields = (entry / "stat").read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        ancestor, hops = int(entry.name), 0
        while ancestor not in (None, 0, 1, browser_pid) and hops < 64:
            ancestor, hops = parent_of(ancestor), hops + 1
        if ancestor == browser_pid:
            total += (int(fields[11]) + int(fields[12])) / TICKS
    return total


def idle_percent(browser_pid, seconds):
    before, start = renderer_seconds(browser_pid), time.monotonic()
    time.sleep(seconds)
    return (renderer_seconds(browser_pid) - before) / (time.monotonic() - start) * 100


def bundle_bytes(site):
    """quadrake.wasm and quadrake.js, each gzip -9."""
    return [len(gzip.compress((site / name).read_bytes(), 9)) for name in ("quadrake.wasm", "quadrake.js")]


def first_frames(site, loads):
    """The first frame's time in each of the loads, the cache and the service worker bypassed."""
    browser = Chromium()
    try:
        browser.Send("Network.enable")
        browser.Send("Network.setCacheDisabled", cacheDisabled=True)
        browser.Send("Network.setBypassServiceWorker", bypass=True)
        browser.Send("Page.enable")
        frames = []
        for _ in range(loads):
            browser.Send("Page.navigate", url=f"{site.url}index.html?seed=2024&record=/game.txt")
            browser.WaitFor("performance.getEntriesByName('quadrake first frame').length > 0")
            frames.append(browser.Evaluate("performance.getEntriesByName('quadrake first frame')[0].startTime"))
        return frames
    finally:
        browser.Close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", type=pathlib.Path)
    parser.add_argument("--loads", type=int, default=10)
    parser.add_argument("--seconds", type=float, default=10)
    options = parser.parse_args()
    site = Site(options.site)
    browser = Chromium()
    missed = []
    try:
        browser.Send("Page.enable")

        browser.Send("Page.navigate", url="about:blank")
        time.sleep(1)
        blank = idle_percent(browser.process.pid, options.seconds)

        # The loads in a browser of their own: the pages they leave behind stay in its memory.
        frames = first_frames(site, options.loads)
        print(f"first frame: median {statistics.median(frames):.0f} ms, "
              f"min {min(frames):.0f}, max {max(frames):.0f} ({len(frames)} loads)")
        if statistics.median(frames) > 60:
            missed.append("first frame")

        browser.Send("Page.navigate", url=f"{site.url}index.html?seed=2024&record=/game.txt")
        browser.WaitFor("document.title === 'QUADRAKE - main menu'")
        time.sleep(SETTLE_SECONDS)
        menu = idle_percent(browser.process.pid, options.seconds)
        # Twice the blank page's, and never less than one clock tick over the time measured.
        idle_limit = max(2 * blank, 100 / TICKS / options.seconds)
        print(f"idle in the main menu: {menu:.2f}% of a core (a blank page: {blank:.2f}%, limit {idle_limit:.2f}%)")
        if menu > idle_limit:
            missed.append("idle")

        page = Page(browser)
        page.Click(130, 146)  # START
        page.WaitForTitle("player 1 aiming", timeout=10)
        page.Move(337, 346)
        page.Settled()
        time.sleep(1)
        turn = idle_percent(browser.process.pid, options.seconds)
        print(f"idle in a turn, the mouse at rest: {turn:.2f}% of a core")
        if turn > idle_limit:
            missed.append("idle in a turn")
        # A click fires; the first input after the flight (a move once the next turn's title
        # shows) comes in at the first poll after it, and the recording holds the game's time
        # from the press to there: the flight's pauses and a millisecond for that poll.
        browser.Evaluate(
            "(() => { window.flight = {}; const c = document.getElementById('screen');"
            " c.addEventListener('pointerdown', () => { window.flight.press = performance.now(); });"
            " new MutationObserver(() => { if (!window.flight.title && document.title.endsWith('player 2 aiming'))"
            " window.flight.title = performance.now(); })"
            ".observe(document.querySelector('title'), {childList: true}); })()")
        point = page.Point(337, 346)
        browser.Mouse("mousePressed", *point, button="left", buttons=1)
        browser.Mouse("mouseReleased", *point, button="left", buttons=0)
        browser.WaitFor("window.flight.title !== undefined", timeout=60)
        page.Move(300, 300)
        page.Settled()
        wall = browser.Evaluate("window.flight.title - window.flight.press")
        times, now = {}, 0
        for line in page.Recording().splitlines():
            if line.startswith("wait "):
                now += int(line.split()[1])
            elif line in ("press left", "mouse 300 300"):
                times[line] = now
        game = times["mouse 300 300"] - times["press left"] - 1
        deviation = (wall - game) / game * 100
        print(f"flight at --pace 1: {wall:.0f} ms on the wall clock for {game} ms of the game's pauses "
              f"({deviation:+.2f}%)")
        if abs(deviation) > 5:
            missed.append("flight")
    finally:
        browser.Close()
        site.Close()
    wasm, script = bundle_bytes(options.site)
    print(f"quadrake.wasm + quadrake.js, gzip -9: {wasm:,} + {script:,} = {wasm + script:,} bytes (limit 300,000)")
    if wasm + script > 300_000:
        missed.append("bundle")
    if missed:
        print("missed: " + ", ".join(missed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
