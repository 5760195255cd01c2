#!/usr/bin/env python3
"""Players' programs in a network room, as players start them, on the loopback address: the
server (quadrake-server, port 0), a headless --create whose hand's settings line makes the room
(two humans and a SHARP player the server plays, a match of two battles), a headless --join and
a --watch spectator, each with a HOME of its own. The match is played to the creator's QUIT;
every copy's --record final state is the others' and that of the server's log replayed alone
(no --seed: the log's first line gives it), and the server wrote no state of a copy whose hash
differed from its own. Then the same with the second player killed (SIGKILL) in the middle of
the match and started again with the same command: his kept token gets his seat back.

    room_clients_test.py GAME SERVER
"""

import hashlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WAIT = 20  # seconds for what should come at once: the server's first line, the room's code
MATCH = 240  # seconds for a whole match of two battles

SETTINGS = 'settings {"matchLength":2,"numPlayers":3,"playerType":["human","human","sharp","human"]}'


def shots(count, fire):
    """A human player's hand for whatever seed the server draws: in each of his turns a shot in
    another direction, each far apart on his hand's clock (which runs only while his seat leads),
    so that each falls in a turn of his own, more of them than a match gives him."""
    lines = []
    for shot in range(count):
        lines += ["wait 400", f"mouse {150 + 13 * shot % 300} {250 - 7 * shot % 200}", "wait 300", *fire, "wait 4000"]
    return lines


# The creator starts the match; at each of his leads Esc twice (a battle asks whether to leave it
# and goes on; the results let it pass) and Enter (his shot in a battle, OK on the results); back
# in the menu after the match, his next Esc is its QUIT.
CREATOR = [SETTINGS, "wait 200", "key enter"] + shots(40, ["key esc", "wait 100", "key esc", "wait 100", "key enter"])
SECOND = shots(40, ["key space"])


class Failure(Exception):
    pass


def expect(holds, what):
    if not holds:
        raise Failure(what)


class Room:
    """The server and the players' programs of one room, all ended with it."""

    def __init__(self, game, server, work):
        self.game = game
        self.work = work
        self.rooms = os.path.join(work, "rooms")
        os.mkdir(self.rooms)
        self.processes = []
        self.server = self.start([server, "--listen", "127.0.0.1:0", "--rooms", self.rooms], "server")
        line = self.server.stdout.readline()
        expect(line.startswith("quadrake-server: listening on ws://127.0.0.1:"), f"the server said {line!r}")
        self.address = line.split("//", 1)[1].split(",", 1)[0]
        self.code = None

    def start(self, command, name, home=None):
        env = dict(os.environ)
        env.pop("XDG_CONFIG_HOME", None)
        env["HOME"] = home or os.path.join(self.work, "home-" + name)
        os.makedirs(env["HOME"], exist_ok=True)
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=open(self.path(name + ".err"), "w"),
                                   env=env, text=True, cwd=self.work)
        self.processes.append(process)
        return process

    def path(self, name):
        return os.path.join(self.work, name)

    def hand(self, name, lines):
        with open(self.path(name + ".hand"), "w") as file:
            file.write("\n".join(lines) + "\n")
        return self.path(name + ".hand")

    def copy(self, name, option, hand=None):
        command = [self.game, "--extras", "--headless", *option, "--record", self.path(name + ".rec")]
        if hand:
            command += ["--script", hand]
        return self.start(command, name)

    def create(self, hand):
        creator = self.copy("creator", ["--create", self.address], hand)
        line = creator.stdout.readline()
        words = line.split()
        expect(len(words) > 1 and words[0] == "room", f"the creator said {line!r}: {self.errors('creator')}")
        self.code = words[1].rstrip(":")
        expect(line == f"room {self.code}: others join with --join {self.code}@{self.address}\n",
               f"the creator said {line!r}")
        return creator

    def creator_and_second(self):
        """The creator's copy, the room's CODE@SERVER and the second player's copy joined to it."""
        creator = self.create(self.hand("creator", CREATOR))
        target = f"{self.code}@{self.address}"
        return creator, target, self.copy("second", ["--join", target], self.hand("second", SECOND))

    def log(self):
        with open(os.path.join(self.rooms, self.code + ".log")) as file:
            return file.read()

    def errors(self, name):
        with open(self.path(name + ".err")) as file:
            return file.read()

    def finish(self, copies):
        for name, process in copies.items():
            try:
                status = process.wait(timeout=MATCH)
            except subprocess.TimeoutExpired:
                raise Failure(f"{name} still plays after {MATCH} s; the log ends {self.log()[-300:]!r}")
            expect(status == 0, f"{name} ended with status {status}: {self.errors(name)}")

    def close(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
            process.wait()
            if process.stdout:
                process.stdout.close()


def state(path):
    with open(path) as file:
        return file.read()


def check_states(room, names):
    """Every copy's final state is the replay's of the server's log, played alone without --seed."""
    replay = room.path("replay.rec")
    done = subprocess.run([room.game, "--headless", "--extras", "--script", os.path.join(room.rooms, room.code + ".log"),
                           "--record", replay], capture_output=True, text=True, timeout=MATCH)
    expect(done.returncode == 0, f"the log's replay ended with {done.returncode}: {done.stderr}")
    expected = state(replay + ".state.json")
    for name in names:
        expect(state(room.path(name + ".rec.state.json")) == expected, f"{name}'s final state is not the log's")
        # A copy's recording replays to its own end.
        again = room.path(name + ".again")
        done = subprocess.run([room.game, "--headless", "--extras", "--script", room.path(name + ".rec"),
                               "--record", again], capture_output=True, text=True, timeout=MATCH)
        expect(done.returncode == 0 and state(again + ".state.json") == expected,
               f"{name}'s recording does not replay to its end: {done.stderr}")
    mended = [name for name in os.listdir(room.rooms) if ".turn" in name]
    expect(not mended, f"the server found copies whose hash differed: {mended}")
    expect("\nlead 3\n" not in room.log() and "\nlead 0\n" in room.log(), "the server led the SHARP player's turns")


def whole_match(game, server, work):
    room = Room(game, server, work)
    try:
        creator, target, second = room.creator_and_second()
        watcher = room.copy("watcher", ["--watch", target])
        room.finish({"creator": creator, "second": second, "watcher": watcher})
        expect(room.log().count("\nlead 2\n") >= 2, "the second player had turns of his own")
        check_states(room, ["creator", "second", "watcher"])
        tokens = os.path.join(work, "home-second", ".config", "quadrake", "rooms")
        kept = os.listdir(tokens)
        expect(kept == [target], f"the second player's kept tokens: {kept}")
        expect(os.stat(os.path.join(tokens, target)).st_mode & 0o777 == 0o600, "the token is not its owner's alone")
    finally:
        room.close()


def killed_and_back(game, server, work):
    room = Room(game, server, work)
    try:
        creator, target, second = room.creator_and_second()
        deadline = time.monotonic() + MATCH
        while room.log().count("\nlead 2\n") < 1:
            expect(time.monotonic() < deadline and creator.poll() is None, "the second player never led")
            time.sleep(0.1)
        second.kill()
        second.wait()
        # The same command again; the recording of the killed copy is put aside, as a recording
        # never overwrites a file.
        os.rename(room.path("second.rec"), room.path("killed.rec"))
        again = room.copy("second", ["--join", target], room.path("second.hand"))
        room.finish({"creator": creator, "second": again})
        check_states(room, ["creator", "second"])
        # He holds seat 2 by the token he kept, and took no other.
        with open(os.path.join(work, "home-second", ".config", "quadrake", "rooms", target)) as file:
            token = file.read().strip()
        with open(os.path.join(room.rooms, room.code + ".seats")) as file:
            seats = file.read().split()
        expect(len(seats) == 4 and seats[0] == "1" and seats[2:] == ["2", hashlib.sha256(token.encode()).hexdigest()],
               f"the room's seats after he came back: {seats}")
    finally:
        room.close()


def main():
    game, server = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="quadrake-room-clients-")
    try:
        for case in (whole_match, killed_and_back):
            folder = os.path.join(work, case.__name__)
            os.mkdir(folder)
            case(game, server, folder)
    except Failure as failure:
        print(f"room_clients_test: {failure}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
