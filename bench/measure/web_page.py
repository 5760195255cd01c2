#!/usr/bin/env python3
"""The browser's build in headless Chromium: how soon the page shows the menu, what the waiting
tab costs, and whether a missile's flight at --pace 1 keeps its time.

    web_page.py SITE_DIR [--loads N] [--seconds S]

- First frame: from the start of the navigation to the first frame on the canvas (the page's
  performance mark "quadrake first frame"), with the browser's cache off, N loads (default 10).
- Idle: the processor time of the tab's renderer process (all its threads, /proc/PID/stat) over S
  seconds (default 10) in the main menu and in a turn with the mouse at rest, and the same for a
  blank page as the floor.
- Flight: START, aim, fire at --pace 1; the wall time from the press to the title of the next
  turn, against the game's own time of the flight (its pauses), which the page's recording
  holds: the press, then the release at the first poll after the flight.

Limits: first frame under 150 ms, idle under 2% of a core, the flight within 5%. Exit status 1
when one is missed. Needs Debian's chromium and python3-websocket (run with /usr/bin/python3).
"""

import argparse
import os
import pathlib
import statistics
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
from browser_test import Page, Site  # noqa: E402
from chromium import Chromium  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def renderer_seconds():
    """Processor seconds of every renderer process of Chromium."""
    total = 0
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            command = (entry / "cmdline").read_bytes()
            if b"chromium" not in command or b"--type=renderer" not in command:
                continue
            fields = (entry / "stat").read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        total += (int(fields[11]) + int(fields[12])) / TICKS
    return total


def idle_percent(seconds):
    before, start = renderer_seconds(), time.monotonic()
    time.sleep(seconds)
    return (renderer_seconds() - before) / (time.monotonic() - start) * 100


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
        browser.Send("Network.enable")
        browser.Send("Network.setCacheDisabled", cacheDisabled=True)
        browser.Send("Page.enable")

        browser.Send("Page.navigate", url="about:blank")
        time.sleep(1)
        blank = idle_percent(options.seconds)

        frames = []
        for _ in range(options.loads):
            browser.Send("Page.navigate", url=f"{site.url}index.html?seed=2024&record=/game.txt")
            browser.WaitFor("performance.getEntriesByName('quadrake first frame').length > 0")
            frames.append(browser.Evaluate("performance.getEntriesByName('quadrake first frame')[0].startTime"))
        print(f"first frame: median {statistics.median(frames):.0f} ms, "
              f"min {min(frames):.0f}, max {max(frames):.0f} ({len(frames)} loads)")
        if statistics.median(frames) > 150:
            missed.append("first frame")

        time.sleep(1)
        menu = idle_percent(options.seconds)
        print(f"idle in the main menu: {menu:.2f}% of a core (a blank page: {blank:.2f}%)")
        if menu > 2:
            missed.append("idle")

        page = Page(browser)
        page.Click(130, 146)  # START
        page.WaitForTitle("player 1 aiming", timeout=10)
        page.Move(337, 346)
        page.Settled()
        time.sleep(1)
        turn = idle_percent(options.seconds)
        print(f"idle in a turn, the mouse at rest: {turn:.2f}% of a core")
        if turn > 2:
            missed.append("idle in a turn")
        browser.Evaluate(
            "(() => { window.flight = {}; const c = document.getElementById('screen');"
            " c.addEventListener('pointerdown', () => { window.flight.press = performance.now(); });"
            " new MutationObserver(() => { window.flight.title = performance.now(); })"
            ".observe(document.querySelector('title'), {childList: true}); })()")
        # The button is held through the flight: its release comes in at the first poll after it.
        point = page.Point(337, 346)
        browser.Mouse("mousePressed", *point, button="left", buttons=1)
        page.WaitForTitle("player 2 aiming", timeout=60)
        browser.Mouse("mouseReleased", *point, button="left", buttons=0)
        page.Settled()
        wall = browser.Evaluate("window.flight.title - window.flight.press")
        times, now = {}, 0
        for line in page.Recording().splitlines():
            if line.startswith("wait "):
                now += int(line.split()[1])
            elif line in ("press left", "release left"):
                times[line] = now
        game = times["release left"] - times["press left"] - 1
        deviation = (wall - game) / game * 100
        print(f"flight at --pace 1: {wall:.0f} ms on the wall clock for {game} ms of the game's pauses "
              f"({deviation:+.2f}%)")
        if abs(deviation) > 5:
            missed.append("flight")
    finally:
        browser.Close()
        site.Close()
    if missed:
        print("missed: " + ", ".join(missed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
