#!/usr/bin/env python3
"""The browser's build played in headless Chromium, with a real mouse and keys on the canvas.

One whole game and the start of a second: settings in the menu, START, aiming, power, firing,
two knock-outs, the results, OK and the next game's first turn. The page records the game (as
--record does on the desktop); at a dozen moments the test keeps every pixel of the canvas, and
afterwards the headless program replays the recording with a screenshot and a state dump at each
of those moments: the canvas must equal the screenshot pixel for pixel, and the state must be
the one the moment is about (so that an input the page lost shows even though the recording
would replay without it). Besides: a quick click made between two polls counts, a click during a
missile's flight does not act later, the release of a drag that leaves the canvas arrives, F12
saves the screen as a PNG, F11 puts the page on the whole screen (and the mouse keeps its aim
there), the title follows the game, the page asks for nothing but its own files, and a browser
without WebAssembly is told so.

    browser_test.py --site SITE_DIR --program QUADRAKE [--work DIR] [--page-screenshot PNG]
"""

import argparse
import base64
import functools
import http.server
import json
import pathlib
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from chromium import Chromium  # noqa: E402
from png_pixels import read_rgba  # noqa: E402

SEED = 2024
PACE = 0.5  # the flights at half their time: the test is about the page, not the pace
RECORDING = "/game.txt"
EXTRAS_RECORDING = "/extras.txt"
SETTINGS_KEY = "quadrake-settings"  # the localStorage entry of the kept settings
FLIGHT_TIMEOUT = 60


class Site:
    """The site's folder on a free port of 127.0.0.1, noting every request."""

    def __init__(self, folder):
        self.requests = []
        site = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                site.requests.append(self.path)

        self.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=str(folder)))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_port}/"

    def Close(self):
        self.server.shutdown()
        self.server.server_close()


class Page:
    """The game's page: input in the game's mouse units, the canvas, the recording."""

    def __init__(self, browser, recording=RECORDING):
        self.browser = browser
        self.recording = recording  # the file in the page's memory that the game records into
        self.moments = []  # (name, recording lines before it, canvas RGBA, what the state must hold)

    def Screen(self):
        box = self.browser.Evaluate(
            "(() => { const c = document.getElementById('screen'); const r = c.getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height, c.width, c.height]; })()")
        return box

    def Point(self, x, y):
        """The middle of the canvas pixel that the mouse driver's (x, y) is on, in CSS pixels."""
        left, top, width, height, pixels_x, pixels_y = self.Screen()
        column = x // 2 if pixels_x == 320 else x
        return (left + (column + 0.5) * width / pixels_x, top + (y + 0.5) * height / pixels_y)

    def Move(self, x, y):
        self.browser.Mouse("mouseMoved", *self.Point(x, y))

    def Click(self, x, y):
        """Moves there, presses and lets go, as a hand does: each step after the game has taken
        the one before (the game reads where the mouse is when it finds the press)."""
        self.Move(x, y)
        self.Settled()
        point = self.Point(x, y)
        self.browser.Mouse("mousePressed", *point, button="left", buttons=1)
        self.browser.Mouse("mouseReleased", *point, button="left", buttons=0)
        self.Settled()

    def Settled(self):
        """Waits until the game has taken every queued event in, and a little more."""
        self.browser.WaitFor("Module.quadrakeEvents && Module.quadrakeEvents.length === 0")
        time.sleep(0.1)

    def QuickClick(self, x, y):
        """Press and release in one go: both reach the page before the game polls again."""
        cx, cy = self.Point(x, y)
        self.browser.Evaluate(
            "(() => { const c = document.getElementById('screen');"
            " const at = {clientX: %f, clientY: %f, pointerId: 1, pointerType: 'mouse', bubbles: true};"
            " c.dispatchEvent(new PointerEvent('pointerdown', {...at, button: 0, buttons: 1}));"
            " c.dispatchEvent(new PointerEvent('pointerup', {...at, button: 0, buttons: 0})); })()"
            % (cx, cy))

    def Keys(self, key, count=1):
        for _ in range(count):
            self.browser.Key(key)

    def Canvas(self):
        encoded = self.browser.Evaluate(
            "(() => { const c = document.getElementById('screen');"
            " const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            " let s = ''; for (let i = 0; i < d.length; i += 32768)"
            " s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));"
            " return [c.width, c.height, btoa(s)]; })()")
        return encoded[0], encoded[1], base64.b64decode(encoded[2])

    def Recording(self):
        return self.browser.Evaluate(f"Module.FS.readFile('{self.recording}', {{encoding: 'utf8'}})")

    def Settle(self):
        """Waits until the game has taken every event in and the canvas has stopped changing."""
        self.Settled()
        before = self.Canvas()
        while True:
            time.sleep(0.2)
            now = self.Canvas()
            if now == before:
                return now
            before = now

    def WaitForTitle(self, status, timeout=FLIGHT_TIMEOUT):
        self.browser.WaitFor(f"document.title === 'QUADRAKE - {status}'", timeout)

    def Moment(self, name, expect):
        """Keeps the canvas as it is now, and where the recording has got to."""
        canvas = self.Settle()
        lines = len(self.Recording().splitlines())
        self.moments.append((name, lines, canvas, expect))


def ReplayScript(recording, moments):
    """The recording with a screenshot and a state dump at each moment: right before the first
    action the game saw after it (after the wait that leads to that action)."""
    lines = recording.splitlines()
    inserts = {}
    for name, count, _, _ in moments:
        at = count + 1 if count < len(lines) and lines[count].startswith("wait ") else count
        inserts.setdefault(at, []).extend([f"screenshot {name}.png", f"state {name}.json"])
    script = []
    for index in range(len(lines) + 1):
        script.extend(inserts.get(index, []))
        if index < len(lines):
            script.append(lines[index])
    return "\n".join(script) + "\n"


def Players(state, field):
    return [player[field] for player in state["players"]]


def Play(page, browser, work, page_screenshot, faults):
    """The game, as a player plays it; every moment says what its state must hold."""
    page.WaitForTitle("main menu", timeout=30)
    page.Moment("menu", lambda s: s["mode"] == 13 and s["settings"]["numPlayers"] == 2)

    # The whole screen, and the mouse on the bigger picture.
    page.Keys("F11")
    browser.WaitFor("document.fullscreenElement === document.getElementById('stage')")
    page.QuickClick(430, 97)  # one player more
    page.Moment("three_players", lambda s: s["settings"]["numPlayers"] == 3)
    page.Keys("F11")
    browser.WaitFor("document.fullscreenElement === null")

    # A drag that leaves the canvas: its release still reaches the game.
    before_drag = len(page.Recording().splitlines())
    page.Move(630, 195)
    page.Settled()
    browser.Mouse("mousePressed", *page.Point(630, 195), button="left", buttons=1)
    left, top, width, height, _, _ = page.Screen()
    browser.Mouse("mouseMoved", left + width + 40, top + height / 2, button="left", buttons=1)
    browser.Mouse("mouseReleased", left + width + 40, top + height / 2, button="left", buttons=0)
    page.Settled()
    dragged = page.Recording().splitlines()[before_drag:]
    if "release left" not in dragged:
        faults.append("the release of a drag that left the canvas did not reach the game: " + " / ".join(dragged))

    page.Click(130, 64)  # PHYSICS
    page.Click(490, 67)  # more gravity
    page.Moment("physics", lambda s: s["menu"]["currentPage"] == 2 and s["settings"]["gravity"] > 9.81)

    page.Click(130, 79)  # GEOLOGY
    page.Click(378, 67)  # traces stay
    page.Moment("geology", lambda s: s["menu"]["currentPage"] == 3 and s["settings"]["trace"] == 1)

    # F12 saves the screen as the canvas shows it.
    downloads = work / "downloads"
    downloads.mkdir(exist_ok=True)
    browser.Send("Browser.setDownloadBehavior", behavior="allow", downloadPath=str(downloads))
    page.Keys("F12")
    saved = downloads / "quadrake-0001.png"
    deadline = time.monotonic() + 10
    while not saved.exists() and time.monotonic() < deadline:
        time.sleep(0.05)
    width, height, pixels = read_rgba(saved)
    if (width, height, pixels) != page.moments[-1][2]:
        faults.append(f"F12: {saved} is not the screen the canvas shows")

    page.Click(130, 146)  # START
    page.WaitForTitle("player 1 aiming", timeout=10)
    page.Moment("aiming_1", lambda s: s["mode"] == 12 and s["round"]["currentPlayer"] == 1)

    page.Move(337, 346)  # player 1 aims at player 2
    page.Keys("+", 12)
    page.Moment("aimed_1", lambda s: abs(Players(s, "power")[0] - 16.2) < 1e-4)

    page.Click(337, 346)  # fire: player 2 is knocked out
    # A click while the missile flies (three seconds and a half) is dropped: it must not fire
    # player 3's shot at once.
    time.sleep(0.5)
    before_stray = len(page.Recording().splitlines())
    page.Click(500, 300)
    page.WaitForTitle("player 3 aiming")
    page.Settled()
    seen = page.Recording().splitlines()[before_stray:]
    if any(line.startswith("press") for line in seen):
        raise AssertionError("a click made during the flight reached the game: " + " / ".join(seen))
    page.Moment("aiming_3", lambda s: Players(s, "state")[:3] == [1, -2, 1] and Players(s, "score")[0] == 1
                and s["round"]["currentPlayer"] == 3)

    page.Move(100, 200)  # player 3 misses
    page.Moment("aimed_3", lambda s: s["input"]["mouseX"] == 100 and s["input"]["mouseY"] == 200)
    page.Click(100, 200)
    page.WaitForTitle("player 1 aiming")
    page.Moment("aiming_1_again", lambda s: s["round"]["currentPlayer"] == 1 and
                Players(s, "state")[:3] == [1, -2, 1])

    page.Move(232, 124)  # player 1 aims at player 3
    page.Keys("+", 8)
    page.Moment("aimed_1_again", lambda s: abs(Players(s, "power")[0] - 17.0) < 1e-4)
    if page_screenshot:
        browser.Screenshot(page_screenshot)
    page.Click(232, 124)
    page.WaitForTitle("results")
    page.Moment("results", lambda s: s["mode"] == 13 and Players(s, "state")[:3] == [1, -2, -2]
                and Players(s, "score")[0] == 2)

    page.Click(440, 125)  # OK
    page.WaitForTitle("main menu", timeout=10)
    page.Moment("menu_again", lambda s: s["settings"]["numPlayers"] == 3 and s["settings"]["trace"] == 1)

    page.Click(130, 146)  # START the second game
    page.WaitForTitle("player 1 aiming", timeout=10)
    page.Moment("aiming_game_2", lambda s: Players(s, "state")[:3] == [1, 1, 1] and
                s["round"]["currentPlayer"] == 1)
    page.Move(320, 240)  # the moment above needs an action after it


def Compare(page, recording, program, work, options=(), replay="replay"):
    """Replays the recording headless with the options; every moment's canvas must be the
    replay's screenshot, and its state what the moment expects."""
    if not recording:
        return ["the page recorded nothing: the game did not run"]
    header = recording.splitlines()[0]
    if " ".join(["--headless", *options, "--seed", str(SEED), "--pace", str(PACE), "--script"]) not in header:
        raise AssertionError(f"the recording's header names another game: {header}")
    (work / f"{replay}.txt").write_text(ReplayScript(recording, page.moments))
    # Recorded again, the replay leaves its final state beside the new recording.
    again = work / f"{replay}_again.txt"
    again.unlink(missing_ok=True)
    pathlib.Path(f"{again}.state.json").unlink(missing_ok=True)
    subprocess.run([program, "--headless", *options, "--seed", str(SEED), "--pace", str(PACE), "--script",
                    f"{replay}.txt", "--record", again.name], cwd=work, check=True, timeout=120)
    faults = []
    for name, _, canvas, expect in page.moments:
        shot = read_rgba(work / f"{name}.png")
        if shot[:2] != canvas[:2]:
            faults.append(f"{name}: the canvas is {canvas[0]}x{canvas[1]}, the screenshot {shot[0]}x{shot[1]}")
        elif shot[2] != canvas[2]:
            differ = sum(1 for i in range(0, len(shot[2]), 4) if shot[2][i:i + 4] != canvas[2][i:i + 4])
            faults.append(f"{name}: {differ} pixels of the canvas differ from the headless screenshot")
        state = json.loads((work / f"{name}.json").read_text())
        if not expect(state):
            faults.append(f"{name}: the game is not where this moment expects it (see {work / name}.json)")
    return faults


def ExtrasGame(site, program, work):
    """Extras mode in the browser is extras mode's game: the players page with its type switch,
    Enter as START, a computer player's turn; and the page's recording replays on the desktop,
    headless, through the same pictures to the same final state."""
    options = ("--extras", "--players", "human,sharp")
    browser = Chromium()
    page = Page(browser, EXTRAS_RECORDING)
    faults = []
    try:
        browser.Send("Page.enable")
        browser.Send("Page.navigate", url=f"{site.url}index.html?extras&players=human,sharp&seed={SEED}"
                                          f"&pace={PACE}&record={EXTRAS_RECORDING}")
        page.WaitForTitle("main menu", timeout=30)
        page.Moment("extras_menu", lambda s: "extras" in s and s["settings"]["playerType"][:2] == [1, 4])
        page.Keys("Enter")  # START
        page.WaitForTitle("player 1 aiming", timeout=10)
        page.Moment("extras_aiming_1", lambda s: s["mode"] == 12 and s["round"]["currentPlayer"] == 1)
        page.Move(300, 300)
        page.Keys(" ")  # fire
        page.WaitForTitle("player 2 (SHARP) aiming")
        browser.WaitFor("['QUADRAKE - player 1 aiming', 'QUADRAKE - results'].includes(document.title)",
                        FLIGHT_TIMEOUT)
        results = browser.Evaluate("document.title") == "QUADRAKE - results"
        page.Moment("extras_after_computer", lambda s: s["extras"]["computers"][1]["shotsSeen"] == 1)
        if results:
            page.Keys("Enter")  # OK: a match of one battle is over
        else:
            page.Keys("Escape")
            page.Keys("y")  # leave the battle
        page.WaitForTitle("main menu", timeout=10)
        page.Settle()  # extras mode forgets the keys pressed before its menu is up
        page.Keys("Escape")  # the end of the program
        browser.WaitFor(f"Module.FS.analyzePath('{EXTRAS_RECORDING}.state.json').exists", 10)
        recording = page.Recording()
        final = browser.Evaluate(f"Module.FS.readFile('{EXTRAS_RECORDING}.state.json', {{encoding: 'utf8'}})")
    except (AssertionError, TimeoutError) as error:
        return [f"extras game: went astray after {len(page.moments)} moments: {error}"]
    finally:
        browser.Close()
    (work / "extras_recording.txt").write_text(recording)
    faults += [f"extras game: {fault}" for fault in Compare(page, recording, program, work, options, "extras")]
    replayed = (work / "extras_again.txt.state.json").read_text()
    if json.loads(replayed) != json.loads(final):
        faults.append("extras game: the desktop's replay ends in another state than the browser's game")
    return faults


def Navigate(browser, url):
    """Opens the page anew; its title changes only once the new game is there."""
    browser.Evaluate("document.title = 'loading'")
    browser.Send("Page.navigate", url=url)
    browser.WaitFor("document.title === 'QUADRAKE - main menu'", 30)


def KeptSettingsInBrowser(site):
    """Extras mode keeps the menu's settings in localStorage as the desktop keeps them in its
    file: written when the menu is left, read at the next start; a setting of the wrong kind gives
    the game's own value for it alone, and fields the game does not know are kept."""
    browser = Chromium()
    page = Page(browser, "/kept.txt")
    faults = []
    read_kept = f"JSON.parse(localStorage.getItem('{SETTINGS_KEY}'))"
    try:
        browser.Send("Page.enable")
        Navigate(browser, f"{site.url}index.html?extras&pace=0")
        page.Click(430, 97)  # one player more
        page.Keys("Escape")  # the end of the program, over the menu
        browser.WaitFor(f"localStorage.getItem('{SETTINGS_KEY}') !== null", 10)
        kept = browser.Evaluate(read_kept)
        if kept.get("numPlayers") != 3 or kept.get("version") != 1:
            faults.append(f"kept settings: leaving the menu with three players kept {kept}")
        kept.update(gravity="strong", later=[1, 2])
        browser.Evaluate(f"localStorage.setItem('{SETTINGS_KEY}', {json.dumps(json.dumps(kept))})")
        Navigate(browser, f"{site.url}index.html?extras&pace=0&record=/kept.txt")
        page.Settle()  # extras mode forgets the keys pressed before its menu is up
        page.Keys("Escape")
        browser.WaitFor("Module.FS.analyzePath('/kept.txt.state.json').exists", 10)
        settings = json.loads(browser.Evaluate(
            "Module.FS.readFile('/kept.txt.state.json', {encoding: 'utf8'})"))["settings"]
        if settings["numPlayers"] != 3 or abs(settings["gravity"] - 9.8) > 1e-4:
            faults.append(f"kept settings: the game started from {kept} with {settings}")
        again = browser.Evaluate(read_kept)
        if again.get("later") != [1, 2] or abs(again.get("gravity", 0) - 9.8) > 1e-4:
            faults.append(f"kept settings: the menu left again kept {again}")
    except TimeoutError as error:
        faults.append(f"kept settings: {error}")
    finally:
        browser.Close()
    return faults


def HelpInBrowser(site, program):
    """?help prints the desktop's help text, line for line."""
    browser = Chromium()
    try:
        browser.Send("Page.enable")
        browser.Send("Page.addScriptToEvaluateOnNewDocument", source=(
            "window.quadrakePrinted = []; const log = console.log;"
            " console.log = (...words) => { window.quadrakePrinted.push(words.join(' ')); log(...words); };"))
        browser.Send("Page.navigate", url=f"{site.url}index.html?help")
        browser.WaitFor("document.getElementById('message') && !document.getElementById('message').hidden", 30)
        printed = browser.Evaluate("window.quadrakePrinted.join('\\n')") + "\n"
    except TimeoutError as error:
        return [f"help: {error}"]
    finally:
        browser.Close()
    desktop = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    return [] if printed == desktop else [f"help: the page printed {printed!r}, not the desktop's help"]


def WithoutWebAssembly(site):
    """A browser without WebAssembly gets a message that says so."""
    browser = Chromium()
    try:
        browser.Send("Page.enable")
        browser.Send("Page.addScriptToEvaluateOnNewDocument", source="delete globalThis.WebAssembly;")
        browser.Send("Page.navigate", url=f"{site.url}index.html")
        browser.WaitFor("document.readyState === 'complete'")
        message = browser.Evaluate("document.getElementById('message').hidden ? ''"
                                   " : document.getElementById('message').textContent")
    finally:
        browser.Close()
    return [] if "WebAssembly" in message else [f"without WebAssembly the page says: {message!r}"]


def ExtrasSwitch(site):
    """The page's switch starts the game again in extras mode, and back."""
    browser = Chromium()
    faults = []
    try:
        browser.Send("Page.enable")
        browser.Send("Page.navigate", url=f"{site.url}index.html")
        browser.WaitFor("document.title === 'QUADRAKE - main menu'")
        for on in (True, False):
            browser.Evaluate("document.getElementById('extras').click()")
            flag = "true" if on else "false"
            browser.WaitFor(f"document.readyState === 'complete' && "
                            f"document.getElementById('extras').checked === {flag} && "
                            f"document.title === 'QUADRAKE - main menu'")
            search = browser.Evaluate("location.search")
            arguments = browser.Evaluate("Module.arguments.join(' ')")
            if (search == "?extras") != on or ("--extras" in arguments) != on:
                faults.append(f"extras switch: turned {'on' if on else 'off'}, the page has "
                              f"{search!r} and the game {arguments!r}")
    except TimeoutError as error:
        faults.append(f"extras switch: {error}")
    finally:
        browser.Close()
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", type=pathlib.Path, required=True)
    parser.add_argument("--program", type=pathlib.Path, required=True)
    parser.add_argument("--work", type=pathlib.Path)
    parser.add_argument("--page-screenshot", type=pathlib.Path)
    args = parser.parse_args()
    work = args.work or pathlib.Path(tempfile.mkdtemp(prefix="quadrake-browser-"))
    work.mkdir(parents=True, exist_ok=True)

    site = Site(args.site)
    browser = Chromium()
    faults = []
    try:
        page = Page(browser)
        browser.Send("Page.enable")
        browser.Send("Page.navigate", url=f"{site.url}index.html?seed={SEED}&pace={PACE}&record={RECORDING}")
        try:
            Play(page, browser, work, args.page_screenshot, faults)
        except (AssertionError, TimeoutError) as error:
            faults.append(f"the game went astray after {len(page.moments)} moments: {error}")
        finally:
            recording = page.Recording()
            (work / "recording.txt").write_text(recording)
    finally:
        browser.Close()
    faults += Compare(page, recording, args.program.resolve(), work)
    # The page's own files, once each, and nothing else in the whole game.
    asked = sorted(request.split("?")[0] for request in site.requests)
    if asked != ["/index.html", "/quadrake.fod", "/quadrake.js", "/quadrake.wasm"]:
        faults.append(f"the page asked for more than its files: {site.requests}")
    faults += WithoutWebAssembly(site)
    faults += ExtrasSwitch(site)
    faults += ExtrasGame(site, args.program.resolve(), work)
    faults += KeptSettingsInBrowser(site)
    faults += HelpInBrowser(site, args.program.resolve())
    site.Close()
    for fault in faults:
        print(fault)
    failed = len({fault.split(":")[0] for fault in faults})
    print(f"browser test: {len(page.moments)} moments compared, work files in {work}")
    print(f"{len(page.moments) - failed} passed, {failed} failed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
