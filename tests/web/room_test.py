#!/usr/bin/env python3
"""The browser in a network room with a desktop copy, everything on 127.0.0.1: quadrake-server, a
headless desktop creator whose hand is a script, the page joining by its invitation
(?join=CODE&server=HOST:PORT) and playing the second seat with the browser's own keys and mouse,
and a SHARP seat that the server plays, for a match of one battle to the creator's QUIT. The
page, once seated, is opened again and gets its seat back by the token it kept in localStorage.
The page's final state, the creator's and the replay of the server's log are one; no turn's hash
differed from the server's; the page's player's shots came into the room's log in his lead.

    room_test.py --site SITE_DIR --program QUADRAKE --server QUADRAKE_SERVER
"""

import argparse
import json
import os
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
import serve  # noqa: E402

TIMEOUT = 30  # seconds for a program to start, end or answer
MATCH_TIMEOUT = 240  # seconds for the whole match
RECORDING = "/room.txt"  # the page's recording, in its memory

# The creator's settings: three players, the second the browser's, the third SHARP; one battle.
SETTINGS = {"numPlayers": 3, "playerType": ["human", "human", "sharp", "human"], "matchLength": 1}


def CreatorHand():
    """START (Enter) once the page has had 15 s of the menu's clock to join, then a shot with Space
    at each of the creator's turns, each far apart on his hand's clock, which runs only while he
    leads, so that each falls in a turn of his own, more of them than a battle with a SHARP player
    gives him; then OK on the results (Enter) and QUIT in the menu (Esc)."""
    hand = "settings " + json.dumps(SETTINGS, separators=(",", ":")) + "\nwait 15000\nkey enter\n"
    for shot in range(12):
        hand += f"wait 400\nmouse {150 + 25 * shot} {260 - 10 * shot}\nwait 300\nkey space\nwait 3500\n"
    return hand + "key enter\nwait 1000\nkey esc\n"


def SeatShot(log, seat):
    """Whether the log holds a shot (Space) while the seat led."""
    lead = 0
    for line in log.splitlines():
        if line.startswith("lead "):
            lead = int(line.split()[1])
        elif line == "key space" and lead == seat:
            return True
    return False


def StartServer(server, rooms):
    """quadrake-server on a port of 127.0.0.1 that the system picks; its process and its port."""
    process = subprocess.Popen([server, "--listen", "127.0.0.1:0", "--rooms", rooms],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    line = process.stdout.readline()
    if not line.startswith("quadrake-server: listening on "):
        process.kill()
        raise AssertionError(f"the server's first line: {line!r}")
    return process, int(line.split("//", 1)[1].split(",", 1)[0].rsplit(":", 1)[1])


def FirstLine(process):
    """The first line the process prints, within TIMEOUT."""
    lines = []
    reader = threading.Thread(target=lambda: lines.append(process.stdout.readline()), daemon=True)
    reader.start()
    reader.join(TIMEOUT)
    return lines[0] if lines else ""


def PlaySecondSeat(browser, deadline):
    """The browser's player: at each of his turns (the title says so) he moves the mouse over the
    canvas and fires with Space, again after a second if the page was not yet his to play; until
    the page's program ends."""
    shots = 0
    while browser.Evaluate("Module.quadrakeRuns === true"):
        if time.monotonic() > deadline:
            raise TimeoutError(f"the match did not end within {MATCH_TIMEOUT} s")
        if browser.Evaluate("document.title").endswith(" - player 2 aiming"):
            left, top, width, height = browser.Evaluate(
                "(() => { const r = Module.canvas.getBoundingClientRect();"
                " return [r.left, r.top, r.width, r.height]; })()")
            browser.Mouse("mouseMoved", left + width * (0.3 + 0.05 * (shots % 8)), top + height * 0.4)
            time.sleep(0.2)
            browser.Key(" ")
            shots += 1
        time.sleep(1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", type=pathlib.Path, required=True)
    parser.add_argument("--program", type=pathlib.Path, required=True)
    parser.add_argument("--server", type=pathlib.Path, required=True)
    args = parser.parse_args()
    faults = []
    with tempfile.TemporaryDirectory(prefix="quadrake-room-") as folder:
        work = pathlib.Path(folder)
        rooms = work / "rooms"
        rooms.mkdir()
        (work / "hand.txt").write_text(CreatorHand())
        env = dict(os.environ, HOME=str(work), XDG_CONFIG_HOME=str(work / "config"))
        server, port = StartServer(str(args.server), str(rooms))
        site = serve.Server(str(args.site))
        threading.Thread(target=site.serve_forever, daemon=True).start()
        creator = None
        browser = None
        try:
            creator = subprocess.Popen(
                [args.program, "--headless", "--extras", "--create", f"127.0.0.1:{port}", "--script", "hand.txt",
                 "--record", "creator.txt"], cwd=work, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                text=True)
            line = FirstLine(creator)
            if not line.startswith("room "):
                raise AssertionError(f"the creator's first line: {line!r}")
            code = line.split()[1].rstrip(":")
            browser = Chromium()
            browser.Send("Page.enable")
            invitation = (f"http://127.0.0.1:{site.server_port}/index.html"
                          f"?join={code}&server=127.0.0.1:{port}&record={RECORDING}")
            token_key = f"quadrake-seat {code}@127.0.0.1:{port}"
            browser.Send("Page.navigate", url=invitation)
            # Once seated the page is opened again: its kept token gets it the same seat back, the
            # room having no other for it.
            browser.WaitFor(f"localStorage.getItem('{token_key}') !== null", TIMEOUT)
            browser.Evaluate("document.title = 'loading'")
            browser.Send("Page.navigate", url=invitation)
            browser.WaitFor("document.title !== 'loading' && Module.quadrakeRuns === true", TIMEOUT)
            PlaySecondSeat(browser, time.monotonic() + MATCH_TIMEOUT)
            ended = browser.Evaluate("document.getElementById('end-text').textContent")
            if ended != "The room's game has ended.":
                faults.append(f"the page says {ended!r} at the end")
            browser.WaitFor(f"Module.FS.analyzePath('{RECORDING}.state.json').exists", TIMEOUT)
            page_state = json.loads(browser.Evaluate(f"Module.FS.readFile('{RECORDING}.state.json', {{encoding: 'utf8'}})"))
            token = browser.Evaluate(f"localStorage.getItem('{token_key}')")
            if not re.fullmatch("[0-9a-f]{32}", token or ""):
                faults.append(f"localStorage holds {token!r} for the room, not its seat's token")
            creator.wait(TIMEOUT)
            if creator.returncode != 0:
                faults.append(f"the creator ended with status {creator.returncode}: {creator.stderr.read()}")
            replay = subprocess.run([args.program, "--headless", "--extras", "--script", str(rooms / f"{code}.log"),
                                     "--record", "replay.txt"], cwd=work, capture_output=True, text=True,
                                    timeout=TIMEOUT)
            if replay.returncode != 0:
                faults.append(f"the log's replay ended with status {replay.returncode}: {replay.stderr}")
            creator_state = json.loads((work / "creator.txt.state.json").read_text())
            replay_state = json.loads((work / "replay.txt.state.json").read_text())
            if page_state != creator_state:
                faults.append("the page's game ends in another state than the creator's")
            if page_state != replay_state:
                faults.append("the page's game ends in another state than the replay of the server's log")
            if not SeatShot((rooms / f"{code}.log").read_text(), 2):
                faults.append("no shot of the browser's player came into the room's log")
            mismatches = sorted(path.name for path in rooms.glob(f"{code}.turn*.state.json"))
            if mismatches:
                faults.append(f"a copy's hash differed from the server's: {mismatches}")
        except (AssertionError, TimeoutError) as error:
            faults.append(str(error))
        finally:
            if browser:
                browser.Close()
            if creator and creator.poll() is None:
                creator.kill()
                creator.wait()
            server.terminate()
            server.communicate(timeout=TIMEOUT)
            site.shutdown()
            site.server_close()
    for fault in faults:
        print(fault)
    print("room test: " + ("failed" if faults else "passed"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
