#!/usr/bin/env python3
"""The ONLINE page of extras mode against a real server on the loopback address: a headless game
at home sets three players, opens the page, types the server and clicks CREATE; the program then
plays the new room, says its code and, its hand having no more moves, leaves it. The room's log
starts from the menu's settings and names no server; the log replays.

    online_page_test.py QUADRAKE SERVER
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

TIMEOUT = 60


def expect(holds, what):
    if not holds:
        raise AssertionError(what)


def keys(text):
    return "".join(f"key {c}\nwait 10\n" for c in text)


def main():
    game, server = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="quadrake-online-test-")
    process = None
    try:
        rooms = os.path.join(work, "rooms")
        os.mkdir(rooms)
        process = subprocess.Popen([server, "--listen", "127.0.0.1:0", "--rooms", rooms],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = process.stdout.readline()
        expect(line.startswith("quadrake-server: listening on "), f"the server's first line {line!r}")
        address = line.split("//", 1)[1].split(",", 1)[0]

        script = os.path.join(work, "create.txt")
        with open(script, "w") as file:
            file.write("wait 100\nclick 430 97      # three players\nwait 100\n"
                       "click 120 161     # ONLINE\nwait 100\n" + keys(address) +
                       "click 320 91      # CREATE\nwait 100\n")
        env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"))
        done = subprocess.run([game, "--headless", "--extras", "--script", script], capture_output=True,
                              text=True, timeout=TIMEOUT, env=env)
        expect(done.returncode == 0, f"status {done.returncode}: {done.stderr}")
        words = done.stdout.split()
        expect(len(words) > 1 and words[0] == "room", f"no room's code told: {done.stdout!r}")
        code = words[1].rstrip(":")
        expect(done.stdout == f"room {code}: others join with --join {code}@{address}\n", done.stdout)

        log = os.path.join(rooms, code + ".log")
        with open(log) as file:
            lines = file.read().splitlines()
        expect(lines[1].startswith("settings ") and '"numPlayers":3' in lines[1], f"settings {lines[1]!r}")
        expect(not any(address in text or "server" in text for text in lines), "the log names a server")

        replay = subprocess.run([game, "--headless", "--extras", "--script", log], capture_output=True, text=True,
                                timeout=TIMEOUT)
        expect(replay.returncode == 0, f"the log's replay: {replay.returncode} {replay.stderr}")
        print("online page: room", code, "created and replayed")
    finally:
        if process:
            process.send_signal(signal.SIGTERM)
            try:
                process.communicate(timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                process.kill()
                process.communicate()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
