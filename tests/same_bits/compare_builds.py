#!/usr/bin/env python3
"""Runs the same-bits probe as the desktop built it and as the browser's build under node, and
checks that both printed the same fingerprint of the game's state at every turn of every match.
On a difference it names the first event that differs."""

import argparse
import subprocess
import sys
import time


def run(command, font):
    started = time.monotonic()
    done = subprocess.run(command + [font], capture_output=True, text=True, timeout=500, check=False)
    seconds = time.monotonic() - started
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} ended with status {done.returncode}:\n{done.stderr}")
    return done.stdout.splitlines(), seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--font", required=True, help="the folder that holds quadrake.fod")
    parser.add_argument("--desktop", required=True, help="the desktop's same_bits_probe")
    parser.add_argument("--browser", nargs=2, required=True, metavar=("NODE", "PROBE_JS"))
    args = parser.parse_args()

    desktop, desktop_seconds = run([args.desktop], args.font)
    browser, browser_seconds = run(list(args.browser), args.font)
    print(f"desktop: {len(desktop)} events in {desktop_seconds:.1f} s; "
          f"browser: {len(browser)} events in {browser_seconds:.1f} s")
    for number, (ours, theirs) in enumerate(zip(desktop, browser), start=1):
        if ours != theirs:
            sys.exit(f"the builds part at event {number}:\n  desktop: {ours}\n  browser: {theirs}")
    if len(desktop) != len(browser):
        sys.exit(f"the desktop printed {len(desktop)} events, the browser {len(browser)}")
    results = sum(1 for line in desktop if line.endswith(" results") or " results:" in line)
    if results == 0:
        sys.exit("no battle came to its results")
    print(f"the same state after every turn: {results} battles")


if __name__ == "__main__":
    main()
