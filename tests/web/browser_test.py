#!/usr/bin/env python3
"""The browser's build played in headless Chromium, with a real mouse, keys and fingers.

One whole game and the start of a second, on a desktop screen of 1.5 device pixels to the CSS
pixel: settings in the menu, START, aiming, power, firing, two knock-outs, the results, OK and
the next game's first turn. The page records the game (as --record does on the desktop); at a
dozen moments the test keeps the screen the canvas shows (a device pixel from the middle of each
screen pixel), and afterwards the headless program replays the recording with a screenshot and a
state dump at each of those moments: the canvas must show the screenshot pixel for pixel, and the
state must be the one the moment is about (so that an input the page lost shows even though the
recording would replay without it). Besides, in that game: the canvas has the device pixels of
its place on the page and every screen pixel is as wide and tall as its neighbours give or take
one mixed pixel; a quick click made between two polls counts; a click during a missile's flight
does not act later; the release of a drag that leaves the canvas arrives; F12 saves the screen
under a name of its moment; F11 puts the page on the whole screen (and the mouse keeps its aim
there); a tab hidden during a flight holds the game, which goes on when shown; the waiting page
wakes for nothing and puts frames on the canvas only at the browser's animation frames; the title
follows the game; the page asks for nothing but its own files, the program compressed; the
program and its script stay within 300,000 bytes gzipped.

Then, each in a browser of its own: a phone under touch emulation (a tap on START, a finger
dragging the aim without firing, power held down on the page's strip, FIRE, portrait and
landscape); the sound (Web Audio from the first gesture, M, --volume, --mute); the loading
indicator on a slow network; the browser's keys and Tab; the end of the program and "Play
again"; --help on the page; an installable page that loads and plays offline after one visit;
a browser without WebAssembly; the extras switch.

    browser_test.py --site SITE_DIR --program QUADRAKE [--work DIR] [--page-screenshot PNG]
                    [--phone-screenshot PNG]
"""

import argparse
import base64
import contextlib
import gzip
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "src" / "web"))
from chromium import Chromium  # noqa: E402
from png_pixels import read_rgba, write_rgba  # noqa: E402
import serve  # noqa: E402

SEED = 2024
PACE = 0.5  # the flights at half their time: the test is about the page, not the pace
RECORDING = "/game.txt"
EXTRAS_RECORDING = "/extras.txt"
SETTINGS_KEY = "quadrake-settings"  # the localStorage entry of the kept settings
FLIGHT_TIMEOUT = 60
BUNDLE_LIMIT = 300_000  # bytes of quadrake.wasm and quadrake.js, each gzip -9
DESKTOP = (1024, 800, 1.5)  # CSS pixels of the viewport, device pixels to the CSS pixel
PHONE = (390, 844, 3)

# What the test checks besides the moments, as its faults name them.
CHECKS = ["idle", "F11", "F12", "crisp pixels", "hidden tab", "frames", "serving", "requests", "bundle",
          "without WebAssembly", "extras switch", "touch", "sound", "loading", "keys", "end", "help",
          "installable", "offline"]

# Counts, from the page's start, the timers and animation frames that run and the pictures put
# on a canvas outside an animation frame.
COUNTERS = """
window.pageCounts = {timers: 0, frames: 0, strayPictures: 0};
{
  let inFrame = false;
  const timeout = window.setTimeout;
  window.setTimeout = (f, ms, ...rest) => timeout(() => { pageCounts.timers++; f(...rest); }, ms);
  const frame = window.requestAnimationFrame;
  window.requestAnimationFrame = (f) => frame((t) => {
    pageCounts.frames++; inFrame = true; try { f(t); } finally { inFrame = false; } });
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...rest) {
    if (!inFrame && this.canvas === Module.canvas) pageCounts.strayPictures++; return put.apply(this, rest); };
}
"""

# Keeps the loudest sample that the page's audio has played (window.loudest).
LOUDEST = """
window.loudest = 0;
{
  const make = AudioContext.prototype.createScriptProcessor;
  const slot = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  AudioContext.prototype.createScriptProcessor = function (...rest) {
    const node = make.apply(this, rest);
    Object.defineProperty(node, 'onaudioprocess', {set(handler) {
      slot.set.call(node, handler && ((e) => { handler(e);
        for (const v of e.outputBuffer.getChannelData(0)) loudest = Math.max(loudest, Math.abs(v)); }));
    }});
    return node;
  };
}
"""


class Site:
    """The site's folder served by serve.py on a free port of 127.0.0.1, noting every request."""

    def __init__(self, folder):
        self.folder = folder
        self.requests = []
        site = self

        class Handler(serve.SiteHandler):
            def log_message(self, *args):
                site.requests.append(self.path)

        self.server = serve.Server(folder, handler=Handler)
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
        """The canvas's place in CSS pixels, and the size of the game's screen."""
        return self.browser.Evaluate(
            "(() => { const r = Module.canvas.getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height, ...Module.quadrakeScreen]; })()")

    def Point(self, x, y):
        """The middle of the screen pixel that the mouse driver's (x, y) is on, in CSS pixels."""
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
        """The screen the canvas shows: for each screen pixel the device pixel under its middle."""
        encoded = self.browser.Evaluate(
            "(() => { const c = Module.canvas; const [w, h] = Module.quadrakeScreen;"
            " const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            " const out = new Uint8Array(w * h * 4);"
            " for (let y = 0; y < h; ++y) { const row = Math.floor((y + 0.5) * c.height / h) * c.width;"
            "  for (let x = 0; x < w; ++x) { const at = (row + Math.floor((x + 0.5) * c.width / w)) * 4;"
            "   out.set(d.subarray(at, at + 4), (y * w + x) * 4); } }"
            " let s = ''; for (let i = 0; i < out.length; i += 32768)"
            " s += String.fromCharCode.apply(null, out.subarray(i, i + 32768));"
            " return [w, h, btoa(s)]; })()")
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


CRISP = """(() => {
  const c = Module.canvas, r = c.getBoundingClientRect(), ratio = devicePixelRatio;
  const faults = [];
  if (c.width !== Math.round(r.width * ratio) || c.height !== Math.round(r.height * ratio))
    faults.push(`the canvas has ${c.width}x${c.height} pixels for ${r.width * ratio}x${r.height * ratio} device pixels`);
  for (const at of [r.left, r.top])
    if (Math.abs(at * ratio - Math.round(at * ratio)) > 0.01) faults.push(`the canvas starts at device pixel ${at * ratio}`);
  const d = new Uint32Array(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.buffer);
  const [w, h] = Module.quadrakeScreen;
  // Along each axis: the device lines that show one screen line unmixed, found by the middles of
  // the screen lines across.
  const axis = (lines, across, screenLines, screenAcross, pixel) => {
    const middles = (n, count) => Array.from({length: n}, (_, i) => Math.floor((i + 0.5) * count / n));
    const at = middles(screenAcross, across);
    const line = (k) => at.map((a) => pixel(k, a)).join();
    const shown = middles(screenLines, lines).map(line);
    let mixedRun = 0, widths = [];
    for (let k = 0, s = 0; k < lines; ++k) {
      const here = line(k);
      let next = s;  // past the screen lines that look as line s does
      while (next < screenLines && shown[next] === shown[s]) ++next;
      if (here !== shown[s] && next < screenLines && here === shown[next]) s = next;
      if (here === shown[s]) {
        mixedRun = 0;
        const alone = (s === 0 || shown[s - 1] !== shown[s]) && (s + 1 === screenLines || shown[s + 1] !== shown[s]);
        if (alone) widths[s] = (widths[s] || 0) + 1;
      } else if (++mixedRun > 1) {
        return `device lines ${k - 1} and ${k} both mix two screen lines`;
      }
    }
    const counted = widths.filter((n) => n !== undefined);
    if (Math.max(...counted) - Math.min(...counted) > 1)
      return `screen lines ${Math.min(...counted)} to ${Math.max(...counted)} device pixels wide`;
    return '';
  };
  const columns = axis(c.width, c.height, w, h, (x, y) => d[y * c.width + x]);
  const rows = axis(c.height, c.width, h, w, (y, x) => d[y * c.width + x]);
  if (columns) faults.push('columns: ' + columns);
  if (rows) faults.push('rows: ' + rows);
  return faults;
})()"""


def SetHidden(browser, hidden):
    """The tab hidden or shown, as the page sees it."""
    browser.Evaluate(
        "(() => { for (const [name, value] of [['hidden', %s], ['visibilityState', '%s']])"
        " Object.defineProperty(document, name, {configurable: true, get: () => value});"
        " document.dispatchEvent(new Event('visibilitychange')); })()"
        % ("true" if hidden else "false", "hidden" if hidden else "visible"))


def Players(state, field):
    return [player[field] for player in state["players"]]


def Play(page, browser, work, page_screenshot, faults):
    """The game, as a player plays it; every moment says what its state must hold."""
    page.WaitForTitle("main menu", timeout=30)
    page.Moment("menu", lambda s: s["mode"] == 13 and s["settings"]["numPlayers"] == 2)
    # The waiting menu wakes for nothing: no timer, no frame.
    before = browser.Evaluate("pageCounts.timers + pageCounts.frames")
    time.sleep(1.5)
    woken = browser.Evaluate("pageCounts.timers + pageCounts.frames") - before
    if woken > 0:
        faults.append(f"idle: the waiting menu woke {woken} times in 1.5 s")

    # The whole screen, and the mouse on the bigger picture.
    page.Keys("F11")
    browser.WaitFor("document.fullscreenElement === document.documentElement")
    page.Settled()
    page.QuickClick(430, 97)  # one player more
    page.Moment("three_players", lambda s: s["settings"]["numPlayers"] == 3)
    page.Keys("F11")
    browser.WaitFor("document.fullscreenElement === null")
    page.Settled()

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
    for old in downloads.glob("*.png"):
        old.unlink()
    browser.Send("Browser.setDownloadBehavior", behavior="allow", downloadPath=str(downloads))
    names = []
    for _ in range(2):
        page.Keys("F12")
        deadline = time.monotonic() + 10
        while len(list(downloads.glob("*.png"))) == len(names) and time.monotonic() < deadline:
            time.sleep(0.05)
        names = sorted(path.name for path in downloads.glob("*.png"))
    if len(names) != 2 or not all(re.fullmatch(r"quadrake-\d{4}-\d\d-\d\d-\d{6}-\d{3}\.png", n) for n in names):
        faults.append(f"F12: two screenshots saved as {names}, not two names of their moments")
    elif read_rgba(downloads / names[-1]) != page.moments[-1][2]:
        faults.append(f"F12: {names[-1]} is not the screen the canvas shows")

    page.Click(130, 146)  # START
    page.WaitForTitle("player 1 aiming", timeout=10)
    page.Moment("aiming_1", lambda s: s["mode"] == 12 and s["round"]["currentPlayer"] == 1)

    page.Move(337, 346)  # player 1 aims at player 2
    page.Keys("+", 12)
    page.Moment("aimed_1", lambda s: abs(Players(s, "power")[0] - 16.2) < 1e-4)
    faults += [f"crisp pixels: {fault}" for fault in browser.Evaluate(CRISP)]

    page.Click(337, 346)  # fire: player 2 is knocked out
    # A click while the missile flies (three seconds and a half) is dropped: it must not fire
    # player 3's shot at once.
    time.sleep(0.5)
    before_stray = len(page.Recording().splitlines())
    page.Click(500, 300)
    # Hidden during the flight, the tab holds the game; shown again, the flight goes on.
    SetHidden(browser, True)
    time.sleep(0.1)
    held = page.Canvas()
    time.sleep(1.2)
    title = browser.Evaluate("document.title")
    if page.Canvas() != held or title != "QUADRAKE - player 1 fires":
        faults.append(f"hidden tab: the flight went on while the tab was hidden (the title: {title})")
    SetHidden(browser, False)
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
            write_rgba(work / f"{name}_canvas.png", canvas)
            faults.append(f"{name}: {differ} pixels of the canvas differ from the headless screenshot "
                          f"(the canvas: {work / name}_canvas.png)")
        state = json.loads((work / f"{name}.json").read_text())
        if not expect(state):
            faults.append(f"{name}: the game is not where this moment expects it (see {work / name}.json)")
    return faults


def ExtrasGame(site, program, work):
    """Extras mode in the browser is extras mode's game: the players page with its type switch,
    Enter as START, the mouse wheel's choice of weapon, a computer player's turn; and the page's recording replays on the desktop,
    headless, through the same pictures to the same final state."""
    options = ("--extras", "--players", "human,sharp")
    browser = Chromium()
    page = Page(browser, EXTRAS_RECORDING)
    faults = []
    try:
        # The desktop's screen, on which every screen pixel has a whole device pixel at its middle.
        browser.Device(*DESKTOP)
        browser.Send("Page.enable")
        browser.Send("Page.navigate", url=f"{site.url}index.html?extras&players=human,sharp&seed={SEED}"
                                          f"&pace={PACE}&record={EXTRAS_RECORDING}")
        page.WaitForTitle("main menu", timeout=30)
        page.Moment("extras_menu", lambda s: "extras" in s and s["settings"]["playerType"][:2] == [1, 4])
        page.Keys("Enter")  # START
        page.WaitForTitle("player 1 aiming", timeout=10)
        page.Moment("extras_aiming_1", lambda s: s["mode"] == 12 and s["round"]["currentPlayer"] == 1)
        page.Move(300, 300)
        # The wheel over the canvas: two notches down and one up choose the big shot.
        for notch in (100, 100, -100):
            browser.Send("Input.dispatchMouseEvent", type="mouseWheel", x=page.Point(300, 300)[0],
                         y=page.Point(300, 300)[1], deltaX=0, deltaY=notch)
        page.Moment("extras_weapon", lambda s: s["extras"]["arsenal"]["chosen"][0] == 1)
        page.Keys(" ")  # fire
        page.WaitForTitle("player 2 (SHARP) aiming")
        browser.WaitFor("['QUADRAKE - player 1 aiming', 'QUADRAKE - results'].includes(document.title)",
                        FLIGHT_TIMEOUT)
        results = browser.Evaluate("document.title") == "QUADRAKE - results"
        # The computer's shot has come down (its cross is shown), of whichever weapon it chose.
        page.Moment("extras_after_computer", lambda s: s["extras"]["marks"]["crossShown"][1])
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
        browser.WaitFor("!document.getElementById('end').hidden", 30)
        printed = browser.Evaluate("window.quadrakePrinted.join('\\n')") + "\n"
    except TimeoutError as error:
        return [f"help: {error}"]
    finally:
        browser.Close()
    desktop = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    return [] if printed == desktop else [f"help: the page printed {printed!r}, not the desktop's help"]


def WithoutWebAssembly(site):
    """A browser without WebAssembly gets a message that says so."""


@contextlib.contextmanager
def Checking(name, browser, faults):
    """A check in a browser of its own: a wait that timed out is its fault; the browser ends."""
    try:
        yield
    except TimeoutError as error:
        faults.append(f"{name}: {error}")
    finally:
        browser.Close()


def Session(site, address, device=DESKTOP, phone=False, before=""):
    """A browser of its own on the page at the address, once the page has started."""
    browser = Chromium()
    try:
        browser.Device(*device, phone=phone)
        browser.Send("Page.enable")
        if before:
            browser.Send("Page.addScriptToEvaluateOnNewDocument", source=before)
        browser.Send("Page.navigate", url=f"{site.url}index.html{address}")
        browser.WaitFor("document.readyState === 'complete'")
    except Exception:
        browser.Close()
        raise
    return browser


def Shown(browser, selector):
    return browser.Evaluate(f"(() => {{ const e = document.querySelector('{selector}');"
                            " return !!e && e.getClientRects().length > 0; })()")


def WithoutWebAssembly(site):
    """A browser without WebAssembly gets a message that says so."""
    browser = Session(site, "", before="delete globalThis.WebAssembly;")
    try:
        message = browser.Evaluate("document.getElementById('end').hidden ? ''"
                                   " : document.getElementById('end-text').textContent")
    finally:
        browser.Close()
    return [] if "WebAssembly" in message else [f"without WebAssembly the page says: {message!r}"]


def Box(browser, selector):
    return browser.Evaluate(f"(() => {{ const r = document.querySelector('{selector}').getBoundingClientRect();"
                            " return [r.left, r.top, r.right, r.bottom]; })()")


def PhoneLayout(browser, shape):
    """The canvas and the strip inside the viewport, apart, and the picture as wide (portrait) or
    as tall (landscape) as the room lets it be."""
    width, height = browser.Evaluate("[innerWidth, innerHeight]")
    canvas, strip = Box(browser, "#screen"), Box(browser, "#strip")
    faults = []
    for name, box in (("canvas", canvas), ("strip", strip)):
        if box[0] < -0.5 or box[1] < -0.5 or box[2] > width + 0.5 or box[3] > height + 0.5:
            faults.append(f"touch: {shape}: the {name} {box} is not inside the {width}x{height} viewport")
    apart = canvas[3] <= strip[1] + 0.5 if shape == "portrait" else canvas[2] <= strip[0] + 0.5
    if not apart:
        faults.append(f"touch: {shape}: the canvas {canvas} and the strip {strip} are not one after the other")
    filled = (canvas[2] - canvas[0]) / width if shape == "portrait" else (canvas[3] - canvas[1]) / height
    if filled < 0.8:
        faults.append(f"touch: {shape}: the picture fills {filled:.0%} of the viewport's {'width' if shape == 'portrait' else 'height'}")
    return faults


def Center(browser, selector):
    left, top, right, bottom = Box(browser, selector)
    return ((left + right) / 2, (top + bottom) / 2)


def Phone(site, screenshot=None):
    """A finger on a phone: taps in the menu click, a drag aims without firing, the strip's power
    repeats while held and its FIRE fires; portrait and landscape fill the screen."""
    browser = Session(site, f"?seed={SEED}&pace={PACE}&record={RECORDING}", PHONE, phone=True)
    faults = []
    with Checking("touch", browser, faults):
        page = Page(browser)
        page.WaitForTitle("main menu", timeout=30)
        browser.Touch("touchStart", [page.Point(130, 146)])  # START
        browser.Touch("touchEnd", [])
        page.WaitForTitle("player 1 aiming", timeout=10)
        page.Settled()
        if not Shown(browser, "#strip"):
            faults.append("touch: no control strip in the battle")
        faults += PhoneLayout(browser, "portrait")
        before = len(page.Recording().splitlines())
        points = [page.Point(300 + 4 * i, 300 + 5 * i) for i in range(10)]
        browser.Touch("touchStart", [points[0]])
        for point in points[1:]:
            browser.Touch("touchMove", [point])
        browser.Touch("touchEnd", [])
        page.Settled()
        dragged = page.Recording().splitlines()[before:]
        if any(line.startswith("press") for line in dragged) or not any(line.startswith("mouse") for line in dragged):
            faults.append("touch: a drag in the battle did not move the aim alone: " + " / ".join(dragged))
        before = len(page.Recording().splitlines())
        browser.Touch("touchStart", [Center(browser, "#power-up")])
        time.sleep(1.0)
        browser.Touch("touchEnd", [])
        page.Settled()
        steps = page.Recording().splitlines()[before:].count("key +")
        if steps < 5:
            faults.append(f"touch: power + held for a second gave {steps} steps")
        if screenshot:
            browser.Screenshot(screenshot)
        browser.Touch("touchStart", [Center(browser, "#fire")])
        browser.Touch("touchEnd", [])
        page.WaitForTitle("player 2 aiming")
        browser.Device(PHONE[1], PHONE[0], PHONE[2], phone=True)
        browser.WaitFor(f"Math.round(Module.canvas.getBoundingClientRect().height) > {PHONE[0] // 2}")
        page.Settled()
        faults += PhoneLayout(browser, "landscape")
    return faults


def Sound(site):
    """The game's sounds from the first click, M muting them, --volume and --mute."""
    faults = []
    loudest = {}
    for address in ("?sound", "?sound&volume=40", "?extras&mute"):
        browser = Session(site, address, before=LOUDEST)
        with Checking("sound", browser, faults):
            page = Page(browser)
            page.WaitForTitle("main menu", timeout=30)
            # The first gesture, on the page's bar; then one click's sound (a quick click: a
            # button seen held at two polls would sound twice).
            width = browser.Evaluate("innerWidth")
            browser.Mouse("mousePressed", width - 5, 10, button="left", buttons=1)
            browser.Mouse("mouseReleased", width - 5, 10, button="left", buttons=0)
            page.Settled()
            page.QuickClick(130, 64)  # PHYSICS
            if address.endswith("mute"):
                time.sleep(0.5)
                if browser.Evaluate("Module.quadrakeAudio !== undefined"):
                    faults.append("sound: --mute made the page's audio")
                continue
            browser.WaitFor("loudest > 0", timeout=10)
            time.sleep(0.3)
            loudest[address] = browser.Evaluate("loudest")
            if browser.Evaluate("Module.quadrakeAudio.sampleRate") != 44100:
                faults.append("sound: the page's audio does not run at the game's rate")
            if address != "?sound":
                continue
            page.Keys("m")
            page.WaitForTitle("main menu - sound off (M)", timeout=5)
            browser.Evaluate("loudest = 0")
            page.QuickClick(130, 79)  # GEOLOGY
            time.sleep(0.5)
            if browser.Evaluate("loudest") != 0:
                faults.append("sound: a click sounded with the sound off")
            page.Keys("m")
            page.WaitForTitle("main menu - sound on (M)", timeout=5)
    if len(loudest) == 2 and abs(loudest["?sound&volume=40"] / loudest["?sound"] - 0.5) > 0.05:
        faults.append(f"sound: --volume 40 sounds {loudest['?sound&volume=40'] / loudest['?sound']:.2f} of the default 80")
    return faults


def Loading(site):
    """On a slow network the page shows the loading and keeps its buttons off until the game runs."""
    browser = Chromium()
    faults = []
    with Checking("loading", browser, faults):
        browser.Device(*DESKTOP)
        browser.Send("Network.enable")
        browser.Send("Network.emulateNetworkConditions", offline=False, latency=20,
                     downloadThroughput=100_000, uploadThroughput=-1)
        browser.Send("Page.enable")
        browser.Send("Page.navigate", url=f"{site.url}index.html")
        browser.WaitFor("document.getElementById('loading-text') !== null"
                        " && document.getElementById('loading-text').textContent.endsWith('KB')", timeout=20)
        if not Shown(browser, "#loading progress"):
            faults.append("loading: no progress shown while the game loads")
        if not browser.Evaluate("['fullscreen', 'save'].every((id) => document.getElementById(id).disabled)"):
            faults.append("loading: the page's buttons work before the game runs")
        browser.WaitFor("document.title === 'QUADRAKE - main menu'", timeout=60)
        browser.WaitFor("!document.getElementById('save').disabled", timeout=5)
        if Shown(browser, "#loading"):
            faults.append("loading: the indicator stays once the game runs")
    return faults


def KeysAndEnd(site):
    """Tab walks the page's buttons; the end is told plainly and Play again starts the game anew
    without loading the page again; in its battle the browser keeps every key the game does not
    read."""
    browser = Session(site, "?seed=7")
    faults = []
    with Checking("end", browser, faults):
        page = Page(browser)
        page.WaitForTitle("main menu", timeout=30)
        page.Keys("Tab")
        first = browser.Evaluate("document.activeElement.id")
        page.Keys("Tab")
        second = browser.Evaluate("document.activeElement.id")
        if (first, second) != ("fullscreen", "save"):
            faults.append(f"keys: Tab moves the focus to {first!r} and {second!r}")
        browser.Evaluate("document.activeElement.blur(); window.sameLoad = true")
        page.Keys("Escape")
        browser.WaitFor("!document.getElementById('end').hidden", timeout=10)
        title = browser.Evaluate("document.title")
        if title != "QUADRAKE - the game has ended":
            faults.append(f"end: the title says {title!r}")
        contrast = browser.Evaluate(
            "(() => { const s = getComputedStyle(document.getElementById('end'));"
            " const l = (c) => { const v = c.match(/\\d+/g).slice(0, 3).map((x) => { x /= 255;"
            " return x <= 0.03928 ? x / 12.92 : ((x + 0.055) / 1.055) ** 2.4; });"
            " return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2]; };"
            " const [a, b] = [l(s.color), l(s.backgroundColor)].sort((x, y) => y - x);"
            " return (a + 0.05) / (b + 0.05); })()")
        if contrast < 7:
            faults.append(f"end: the message's contrast is {contrast:.1f}:1")
        browser.Evaluate("document.getElementById('again').click()")
        page.WaitForTitle("main menu", timeout=10)
        if not browser.Evaluate("window.sameLoad === true && document.getElementById('end').hidden"):
            faults.append("end: Play again loaded the page again or left the message")
        page.Click(130, 146)  # START: the new game plays
        page.WaitForTitle("player 1 aiming", timeout=10)
        taken = browser.Evaluate(
            "['F1', 'F3', 'F5', 'F6', 'F7', 'F10', 'Tab', 'Backspace', 'Home', 'Insert', 'ArrowUp', 'x']"
            ".filter((key) => { const e = new KeyboardEvent('keydown', {key, cancelable: true});"
            " window.dispatchEvent(e); return e.defaultPrevented; })")
        # Backspace is the ONLINE page's, which types into its fields.
        if taken != ["Backspace", "ArrowUp", "x"]:
            faults.append(f"keys: the page takes {taken} of the browser's keys, not Backspace, ArrowUp and x alone")
    return faults


def Help(site):
    """?help: the page shows what the program printed."""
    browser = Session(site, "?help")
    faults = []
    with Checking("help", browser, faults):
        browser.Send("Runtime.enable")
        browser.WaitFor("!document.getElementById('printed').hidden", timeout=30)
        shown = browser.Evaluate("document.getElementById('printed').textContent")
        printed = "\n".join(event["params"]["args"][0].get("value", "") for event in browser.events
                            if event.get("method") == "Runtime.consoleAPICalled"
                            and event["params"]["type"] == "log")
        if not shown or shown != printed:
            faults.append(f"help: the page shows {shown!r}, the program printed {printed!r}")
    return faults


def Offline(folder):
    """After one visit the page is installable, and loads and plays with the network off."""
    site = Site(folder)
    browser = Chromium()
    faults = []
    try:
        browser.Device(*DESKTOP)
        browser.Send("Page.enable")
        browser.Send("Network.enable")
        browser.Send("Page.navigate", url=f"{site.url}index.html?seed=7")
        browser.WaitFor("document.title === 'QUADRAKE - main menu'", timeout=30)
        browser.WaitFor("navigator.serviceWorker.controller !== null", timeout=30)
        errors = browser.Send("Page.getInstallabilityErrors").get("installabilityErrors", [])
        if errors:
            faults.append(f"installable: {errors}")
        manifest = browser.Send("Page.getAppManifest")
        if manifest.get("errors"):
            faults.append(f"installable: the manifest has {manifest['errors']}")
        browser.Send("Network.emulateNetworkConditions", offline=True, latency=0,
                     downloadThroughput=-1, uploadThroughput=-1)
        site.Close()
        site = None
        browser.Send("Page.reload", ignoreCache=True)
        page = Page(browser)
        page.WaitForTitle("main menu", timeout=30)
        page.Click(130, 146)  # START
        page.WaitForTitle("player 1 aiming", timeout=10)
    except (TimeoutError, RuntimeError) as error:
        faults.append(f"offline: {error}")
    finally:
        browser.Close()
        if site:
            site.Close()
    return faults


def BundleSize(folder):
    """The program and its script within their limit, each gzip -9 as the site sends them."""
    sizes = [len(gzip.compress((folder / name).read_bytes(), 9)) for name in ("quadrake.wasm", "quadrake.js")]
    if sum(sizes) > BUNDLE_LIMIT:
        return [f"bundle: quadrake.wasm + quadrake.js gzipped are {sizes[0]:,} + {sizes[1]:,} = {sum(sizes):,}"
                f" bytes, over {BUNDLE_LIMIT:,}"]
    return []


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
    parser.add_argument("--phone-screenshot", type=pathlib.Path)
    args = parser.parse_args()
    work = args.work or pathlib.Path(tempfile.mkdtemp(prefix="quadrake-browser-"))
    work.mkdir(parents=True, exist_ok=True)

    site = Site(args.site)
    browser = Chromium()
    faults = []
    try:
        page = Page(browser)
        browser.Device(*DESKTOP)
        browser.Send("Page.enable")
        browser.Send("Page.addScriptToEvaluateOnNewDocument", source=COUNTERS)
        browser.Send("Page.navigate", url=f"{site.url}index.html?seed={SEED}&pace={PACE}&record={RECORDING}")
        try:
            Play(page, browser, work, args.page_screenshot, faults)
        except (AssertionError, TimeoutError) as error:
            faults.append(f"the game went astray after {len(page.moments)} moments: {error}")
        finally:
            recording = page.Recording()
            (work / "recording.txt").write_text(recording)
        if browser.Evaluate("pageCounts.strayPictures") != 0:
            faults.append("frames: pictures put on the canvas outside the browser's animation frames")
        wasm = browser.Evaluate("(() => { const e = performance.getEntriesByName(new URL('quadrake.wasm', location).href)[0];"
                                " return [e.encodedBodySize, e.decodedBodySize]; })()")
        if not wasm[0] < wasm[1] / 2:
            faults.append(f"serving: quadrake.wasm came as {wasm[0]:,} bytes for {wasm[1]:,}, not compressed")
    finally:
        browser.Close()
    faults += Compare(page, recording, args.program.resolve(), work)
    # The site's own files, and nothing else in the whole game.
    files = {"/"} | {"/" + path.name for path in args.site.iterdir() if not path.name.endswith(".gz")}
    strange = sorted({request.split("?")[0] for request in site.requests} - files)
    if strange:
        faults.append(f"requests: the page asked for more than its files: {strange}")
    faults += BundleSize(args.site)
    faults += Phone(site, args.phone_screenshot)
    for check in (WithoutWebAssembly, ExtrasSwitch, Sound, Loading, KeysAndEnd, Help):
        faults += check(site)
    faults += ExtrasGame(site, args.program.resolve(), work)
    faults += KeptSettingsInBrowser(site)
    faults += HelpInBrowser(site, args.program.resolve())
    site.Close()
    faults += Offline(args.site)
    for fault in faults:
        print(fault)
    checks = len(page.moments) + len(CHECKS)
    failed = len({fault.split(":")[0] for fault in faults})
    print(f"browser test: {len(page.moments)} moments compared and {len(CHECKS)} checks, work files in {work}")
    print(f"{checks - failed} passed, {failed} failed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
