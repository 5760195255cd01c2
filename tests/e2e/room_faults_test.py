#!/usr/bin/env python3
"""Network rooms under faults, a table of cases. Each case plays a room of quadrake-server: a
creator (--create) and a second seat (--join), headless, each with a hand of moves, a SHARP seat
that the server plays and a spectator (--watch), every copy recording; a fault comes during the
play, and every case ends in the same check: each copy's final state is the same, and the same as
the replay of the server's log, and the server wrote no state of a copy that differed.

The faults: delay and jitter on every client's link, a client cut off for 10 s and for 60 s (a
network laboratory of namespaces, tests/support/netlab.py: those cases need root and skip, status
77, with the reason where they cannot run); a client killed with SIGKILL while a missile flies and
started again; the server killed with SIGKILL in a battle and started again on the same folder and
port; a spectator joining in the ninth battle of a match; and the protocol's faults from a raw
WebSocket client: input out of turn, a forged seat token, another protocol version, malformed
messages. Every process the test starts is killed when it ends, however it ends; its files stay
in a temporary folder that it removes.

    room_faults_test.py QUADRAKE QUADRAKE-SERVER CASE
"""

import contextlib
import ctypes
import json
import os
import re
import secrets
import signal
import subprocess
import sys
import tempfile
import time

import websocket

sys.dont_write_bytecode = True  # no cache of the laboratory in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from netlab import NetLab, NetLabUnavailable  # noqa: E402

SKIPPED = 77
WAIT = 20.0  # seconds for anything that should come at once, however loaded the machine
PR_SET_PDEATHSIG = 1
LIBC = ctypes.CDLL(None, use_errno=True)


class Failure(Exception):
    pass


def expect(holds, what):
    if not holds:
        raise Failure(what)


def ends_with_the_test():
    """In a child before its program starts: SIGKILL when the test's process ends."""
    LIBC.prctl(PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


class Processes:
    """The processes a case started, each killed and reaped at its end."""

    def __init__(self, lab=None):
        self.lab = lab
        self.started = []

    def start(self, host, args, **popen):
        """args started in the laboratory's host, or on this machine without a laboratory."""
        popen.setdefault("stdin", subprocess.DEVNULL)
        if self.lab is not None:
            process = self.lab.run(host, args, preexec_fn=ends_with_the_test, **popen)
        else:
            process = subprocess.Popen(args, preexec_fn=ends_with_the_test, **popen)
        self.started.append(process)
        return process

    def kill_all(self):
        for process in self.started:
            if process.poll() is None:
                process.kill()
            try:
                process.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                pass


class Server:
    """quadrake-server on its rooms' folder; started again on the same port after it was killed."""

    def __init__(self, programs, processes, rooms, host="127.0.0.1", where="server"):
        self.programs, self.processes, self.rooms = programs, processes, rooms
        self.host, self.where = host, where
        self.port = 0
        self.process = None
        self.start()

    @property
    def address(self):
        return "%s:%d" % (self.host, self.port)

    def start(self):
        with open(os.path.join(self.rooms, "..", "server.out"), "a", encoding="utf-8") as log:
            self.process = self.processes.start(
                self.where, [self.programs.server, "--listen", "%s:%d" % (self.host, self.port), "--rooms", self.rooms],
                stdout=subprocess.PIPE, stderr=log, text=True)
        line = self.process.stdout.readline()
        found = re.match(r"quadrake-server: listening on ws://[^ ]*:(\d+), ", line)
        expect(found, "the server's first line: %r" % line)
        self.port = int(found.group(1))

    def kill(self):
        self.process.kill()
        self.process.wait(timeout=WAIT)

    def log_path(self, code):
        return os.path.join(self.rooms, code + ".log")

    def mismatches(self):
        """The states the server wrote of copies whose hash differed from its own."""
        return sorted(name for name in os.listdir(self.rooms) if re.search(r"\.turn\d+\.state\.json$", name))


# --- A raw client of the protocol ----------------------------------------------------------------

class Raw:
    """A WebSocket client that speaks the room protocol by hand, message by message."""

    def __init__(self, address):
        self.ws = websocket.create_connection("ws://%s/" % address, timeout=WAIT)

    def send(self, message):
        self.ws.send(message if isinstance(message, str) else json.dumps(message))

    def hello(self, version, protocol=1, program="quadrake"):
        self.send({"type": "hello", "program": program, "version": version, "protocol": protocol})
        return self.next()

    def next(self):
        """The next message but pings (each answered), or ("closed", status, reason) once the
        server closed the connection."""
        deadline = time.monotonic() + WAIT
        whole = self.ws.cont_frame
        while time.monotonic() < deadline:
            try:
                # Frame by frame: a close is read before the library would answer it on a
                # connection the server may have shut already.
                frame = self.ws.recv_frame()
            except (websocket.WebSocketConnectionClosedException, ConnectionError):
                return ("closed", None, "")
            if frame.opcode == websocket.ABNF.OPCODE_CLOSE:
                status = int.from_bytes(frame.data[:2], "big") if len(frame.data) >= 2 else None
                return ("closed", status, frame.data[2:].decode("utf-8", "replace"))
            if frame.opcode == websocket.ABNF.OPCODE_PING:
                self.ws.pong(frame.data)
                continue
            if frame.opcode == websocket.ABNF.OPCODE_PONG:
                continue
            whole.validate(frame)
            whole.add(frame)
            if not whole.is_fire(frame):
                continue
            message = json.loads(whole.extract(frame)[1].data)
            if message["type"] == "ping":
                self.send({"type": "pong"})
                continue
            return message
        raise Failure("no message but pings within %.0f s" % WAIT)

    def until(self, kind):
        """The next message of that type, passing over the others (bounded in count)."""
        for _ in range(1000):
            message = self.next()
            if isinstance(message, tuple) or message["type"] == kind:
                return message
        raise Failure("no %s in 1,000 messages" % kind)

    def seat_becomes(self, seat, presence):
        """Reads on (answering pings) until a seats message says the seat is so."""
        for _ in range(1000):
            message = self.until("seats")
            expect(not isinstance(message, tuple), "closed while waiting for seat %d %s" % (seat, presence))
            if {"seat": seat, "presence": presence} in message["seats"]:
                return
        raise Failure("1,000 seats messages and seat %d never %s" % (seat, presence))

    def closed_for(self):
        """The reason the server closes this connection for: its closing (or refused) message's,
        then the close itself; the WebSocket's close status where no message came first."""
        for _ in range(100):
            message = self.next()
            if isinstance(message, tuple):
                return "closed with status %s" % message[1]
            if message["type"] in ("closing", "refused"):
                close = self.next()
                expect(isinstance(close, tuple), "after %s, %s instead of the close" % (message, close))
                return message["reason"]
        raise Failure("100 messages and no closing")

    def close(self):
        try:
            self.ws.close(timeout=1)
        except (websocket.WebSocketException, OSError):
            pass


def raw_seat(address, version, request):
    """A raw client in a room: its hello, then a create or join; the client and its seated."""
    client = Raw(address)
    expect(client.hello(version)["type"] == "welcome", "no welcome")
    client.send(request)
    seated = client.until("seated")
    expect(not isinstance(seated, tuple), "%s: %s" % (request, seated))
    expect(client.until("log")["type"] == "log", "no log after seated")
    return client, seated


# --- The protocol's faults ------------------------------------------------------------------------

def malformed_messages():
    """Texts that are no message of the protocol, each with what the reason must hold; the last
    ones the WebSocket itself refuses, with the standard's close status."""
    deep = {"type": "create", "settings": {"a": {"b": {"c": {"d": 1}}}}}
    return [
        ("not JSON", "hello there", "a malformed message: not JSON"),
        ("not an object", "[1, 2]", "a malformed message: not a JSON object"),
        ("no type", '{"lines": []}', "a malformed message: no type"),
        ("unknown type", '{"type": "teleport"}', 'a malformed message: unknown type "teleport"'),
        ("unknown field", '{"type": "ping", "seat": 2}', 'a malformed message: ping: unknown field "seat"'),
        ("too deep", json.dumps(deep), "a malformed message: nested deeper than 4 levels"),
        ("a file named", '{"type": "input", "lines": ["screenshot /tmp/x.png"]}',
         'input: line 1: not a line of the stream: "screenshot"'),
        ("the end of the game", '{"type": "input", "lines": ["wait 10", "quit"]}',
         'input: line 2: not a line of the stream: "quit"'),
        ("the server's own line", '{"type": "input", "lines": ["lead 2"]}', 'input: line 1: only the server sends "lead"'),
        ("two lines in one", '{"type": "input", "lines": ["wait 10\\nkey esc"]}',
         "input: line 1: not one line of printable ASCII"),
        ("a bad hash", '{"type": "hash", "turn": 1, "hash": "xyz"}', "hash: hash is not 16 lower-case hexadecimal"),
        ("a second hello", '{"type": "hello", "program": "quadrake", "version": "1", "protocol": 1}',
         "a second hello"),
        ("oversized", json.dumps({"type": "input", "lines": ["wait 1"] * 12000}), "closed with status 1009"),
        ("invalid UTF-8", b'{"type": "ping", "x": "\xff"}', "closed with status 1007"),
        ("a binary frame", b"\x00\x01", "a malformed message: not JSON"),
    ]


def file_bytes(path):
    with open(path, "rb") as file:
        return file.read()


def strangers_faults(address, version, code):
    """The faults of connections that hold no seat of the room: a forged token, another protocol or
    version, a join before the hello, malformed messages; each (what, why the connection was
    closed, what that reason must hold)."""
    faults = []
    intruder = Raw(address)
    intruder.hello(version)
    intruder.send({"type": "join", "room": code, "as": "seat", "token": secrets.token_hex(16)})
    faults.append(("a forged token", intruder.closed_for(), "that token holds no seat of room " + code))
    for what, (other_version, protocol) in (("another protocol", (version, 2)), ("another version", ("0.9.9", 1))):
        other = Raw(address)
        other.send({"type": "hello", "program": "quadrake", "version": other_version, "protocol": protocol})
        faults.append((what, other.closed_for(), "this server plays quadrake %s (protocol 1); yours is %s (protocol %d)"
                       % (version, other_version, protocol)))
    before_hello = Raw(address)
    before_hello.send({"type": "join", "room": code, "as": "spectator"})
    faults.append(("a join before the hello", before_hello.closed_for(), "the first message must be a hello"))
    for what, text, said in malformed_messages():
        sender = Raw(address)
        sender.hello(version)
        binary = isinstance(text, bytes) and not text.startswith(b"{")
        sender.ws.send(text, opcode=websocket.ABNF.OPCODE_BINARY if binary else websocket.ABNF.OPCODE_TEXT)
        faults.append((what, sender.closed_for(), said))
    return faults


def expect_reasons(faults):
    wrong = ["%s: closed for %r, not %r" % (what, why, said) for what, why, said in faults if said not in why]
    expect(not wrong, "\n".join(wrong))


def check_protocol_on_a_quiet_room(server, version):
    """Every fault of the protocol on a room of two raw seats where nothing else happens, so that
    nothing may change in it: its log and seats byte for byte, each seat kept by its token."""
    address = server.address
    creator, made = raw_seat(address, version, {"type": "create", "settings": {}})
    code, creator_token = made["room"], made["token"]
    second, seated = raw_seat(address, version, {"type": "join", "room": code, "as": "seat"})
    expect(seated["seat"] == 2 and len(seated.get("token", "")) == 32, "the second seat: %s" % seated)
    second_token = seated["token"]
    creator.until("seats")
    room_files = [server.log_path(code), os.path.join(server.rooms, code + ".seats")]
    before = [file_bytes(path) for path in room_files]

    faults = []  # (what, why the connection was closed, what it must hold)
    # Input from a seat that holds its token but does not lead: the creator leads in the menu.
    second.send({"type": "input", "lines": ["wait 10", "mouse 100 100"]})
    faults.append(("input out of turn", second.closed_for(), "out of turn: seat 2 sent input while seat 1 leads"))
    faults += strangers_faults(address, version, code)
    expect_reasons(faults)

    after = [file_bytes(path) for path in room_files]
    expect(after == before, "the room's log or seats changed:\n%r\n%r" % (before, after))
    # The seats keep their owners: the creator is still in his, the second takes his back.
    creator.send({"type": "ping"})
    expect(creator.until("pong")["type"] == "pong", "the creator's connection is gone")
    second, again = raw_seat(address, version, {"type": "join", "room": code, "as": "seat", "token": second_token})
    expect(again["seat"] == 2 and "token" not in again, "the second seat's token: %s" % again)
    # The room plays on: the creator's lines reach the second seat.
    creator.send({"type": "input", "lines": ["wait 20"]})
    stream = second.until("stream")
    expect(not isinstance(stream, tuple) and stream["lines"] == ["wait 20"], "the stream after the faults: %s" % stream)
    expect(creator_token != second_token, "two seats with one token")
    for client in (creator, second):
        client.close()
    return "%d faults, each closed with its reason, the room unchanged and playing on" % len(faults)


# --- A room played by the game's own copies ------------------------------------------------------

# The room of every case: the creator and the second seat are human players, the third a SHARP
# computer player that the server plays.
ROOM_SETTINGS = {"numPlayers": 3, "playerType": ["human", "human", "sharp", "human"]}
# How long the creator waits in the menu before START, so that the others are seated by then (one
# who is not has his seat waited for, which only makes the case longer).
SEATING_MS = 3000
# The screen mode of a battle, as the state dump gives it (the menus and results are in 13).
BATTLE_MODE = 12
# Seconds a whole room may take to be played to its end once its fault is over.
PLAY_TIME = 150.0


def shot_lines(count):
    """A player's hand of shots, one at each of his turns: the aim moved, then Space, which fires
    in a battle and does nothing on the results or in the menu. The hand's clock runs only while
    its seat leads, so each shot waits for a turn of his own; one that comes during his own flight
    is forgotten with the flight's pauses."""
    lines = []
    for shot in range(count):
        lines += ["wait 150", "mouse %d %d" % (150 + 20 * (shot % 10), 250 - 10 * (shot % 10)), "wait 100",
                  "key space", "wait 500"]
    return lines


def creator_hand(settings=ROOM_SETTINGS, middle=None, seating_ms=SEATING_MS):
    """The creator's: the room's settings, START once the others are seated, his shots (or the
    middle given), then the results' OK and QUIT in the main menu, which ends every copy."""
    return (["settings " + json.dumps(settings), "wait %d" % seating_ms, "key enter"] +
            (shot_lines(12) if middle is None else middle) + ["key enter", "wait 500", "key esc"])


class Copy:
    """A copy of the room's game: quadrake --headless --extras with its role's options, a HOME of
    its own (where it keeps its seat's token), recording what it played. Started again, it runs the
    same command but for a new recording's name, as a recording never overwrites a file."""

    def __init__(self, room, name, role, hand=None):
        self.room, self.name = room, name
        self.home = os.path.join(room.work, name)
        os.mkdir(self.home)
        self.args = [room.programs.game, "--headless", "--extras", *role]
        if hand is not None:
            path = os.path.join(self.home, "hand.txt")
            with open(path, "w", encoding="utf-8") as file:
                file.write("\n".join(hand) + "\n")
            self.args += ["--script", path]
        self.runs = 0
        self.start()

    def start(self):
        self.runs += 1
        self.record = os.path.join(self.home, "run%d.txt" % self.runs)
        self.out = os.path.join(self.home, "run%d.out" % self.runs)
        environment = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        with open(self.out, "w", encoding="utf-8") as out, open(self.out + ".err", "w", encoding="utf-8") as err:
            self.process = self.room.processes.start(self.name, self.args + ["--record", self.record], stdout=out,
                                                     stderr=err, env=environment)

    def kill(self):
        self.process.kill()
        self.process.wait(timeout=WAIT)

    def said(self):
        with open(self.out, encoding="utf-8", errors="replace") as out, \
                open(self.out + ".err", encoding="utf-8", errors="replace") as err:
            return out.read() + err.read()

    def token(self):
        """The seat's token as this copy keeps it for the room, once it has one."""
        rooms = os.path.join(self.home, ".config", "quadrake", "rooms")
        kept = os.listdir(rooms) if os.path.isdir(rooms) else []
        if len(kept) != 1:
            return None
        with open(os.path.join(rooms, kept[0]), encoding="utf-8", errors="replace") as file:
            found = re.search(r"\b[0-9a-f]{32}\b", file.read())
        return found.group(0) if found else None

    def final_state(self):
        with open(self.record + ".state.json", encoding="utf-8") as state:
            return state.read()


class Room:
    """A room of quadrake-server played by its copies: the creator, the second seat, the spectator;
    in the laboratory each in a host of its own."""

    def __init__(self, programs, work, processes, lab=None):
        self.programs, self.work, self.processes, self.lab = programs, work, processes, lab
        self.rooms = os.path.join(work, "rooms")
        os.mkdir(self.rooms)
        self.server = Server(programs, processes, self.rooms, lab.address("server") if lab else "127.0.0.1")
        self.copies = []
        self.code = None

    def create(self, hand):
        creator = Copy(self, "creator", ["--create", self.server.address], hand)
        self.copies.append(creator)
        self.code = self.wait_for(lambda: re.match(r"room ([A-Z]{5}): others join with --join \1@",
                                                   creator.said()), "creator's room", WAIT).group(1)
        return creator

    def join(self, hand):
        self.copies.append(Copy(self, "joiner", ["--join", "%s@%s" % (self.code, self.server.address)], hand))
        return self.copies[-1]

    def watch(self):
        self.copies.append(Copy(self, "watcher", ["--watch", "%s@%s" % (self.code, self.server.address)]))
        return self.copies[-1]

    def play(self):
        """The room made and every copy in it: the creator, the second seat and the spectator."""
        self.create(creator_hand())
        self.join(shot_lines(12))
        self.watch()

    def wait_for(self, holds, what, within, every=0.05):
        """What holds() gives once it is true, tried every so often for within seconds; a copy
        that fails meanwhile fails the case at once."""
        deadline = time.monotonic() + within
        while time.monotonic() < deadline:
            found = holds()
            if found:
                return found
            failed = [copy.name for copy in self.copies if copy.process.poll() not in (None, 0)]
            expect(not failed, "%s failed before the %s" % (", ".join(failed), what))
            time.sleep(every)
        raise Failure("no %s within %.0f s" % (what, within))

    def cut_off(self, host, seconds):
        """The host hears nothing and says nothing for that long (then healed, also on a failure)."""
        self.lab.partition(host)
        try:
            time.sleep(seconds)
        finally:
            self.lab.heal(host)

    def log(self):
        """The lines of the room's log as the server wrote them so far."""
        with open(self.server.log_path(self.code), encoding="utf-8") as log:
            return log.read().splitlines()

    def wait_for_log(self, holds, what, within=PLAY_TIME):
        return self.wait_for(lambda: holds(self.log()), what + " in the room's log", within)

    def battle_now(self):
        """The battles played so far and whether one is on, from a replay of the log so far."""
        probe = os.path.join(self.work, "probe.txt")
        with open(probe, "w", encoding="utf-8") as file:
            file.write("\n".join(self.log() + ["state " + probe + ".json"]) + "\n")
        done = subprocess.run([self.programs.game, "--headless", "--extras", "--script", probe], capture_output=True,
                              text=True, timeout=WAIT, preexec_fn=ends_with_the_test)
        expect(done.returncode == 0, "the replay of the log so far: status %d: %s" % (done.returncode, done.stderr))
        with open(probe + ".json", encoding="utf-8") as state:
            state = json.load(state)
        return state["extras"]["match"]["battlesPlayed"], state["mode"] == BATTLE_MODE

    def check(self, within=PLAY_TIME):
        """Every copy played to the room's end (status 0), each copy's final state the same as the
        others' and as that of the replay of the server's log, and no state of a copy that
        differed written by the server."""
        deadline = time.monotonic() + within
        for copy in self.copies:
            try:
                copy.process.wait(timeout=max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                raise Failure("%s still plays after %.0f s" % (copy.name, within)) from None
        failed = ["%s: status %d" % (copy.name, copy.process.returncode) for copy in self.copies
                  if copy.process.returncode != 0]
        expect(not failed, ", ".join(failed))
        replay = os.path.join(self.work, "replay.txt")
        done = subprocess.run([self.programs.game, "--headless", "--extras", "--script",
                               self.server.log_path(self.code), "--record", replay],
                              capture_output=True, text=True, timeout=WAIT, preexec_fn=ends_with_the_test)
        expect(done.returncode == 0, "the log's replay: status %d: %s" % (done.returncode, done.stderr))
        with open(replay + ".state.json", encoding="utf-8") as state:
            expected = state.read()
        differ = ["%s at %s" % (copy.name, first_difference(json.loads(copy.final_state()), json.loads(expected)))
                  for copy in self.copies if copy.final_state() != expected]
        expect(not differ, "final states other than the log's replay: %s" % "; ".join(differ))
        expect(not self.server.mismatches(), "the server wrote states of copies that differed: %s" %
               self.server.mismatches())
        return "%d copies and the log's replay ended in the same state, %d lines of log" % (
            len(self.copies), len(self.log()))


def first_difference(got, expected, path="the state"):
    """Where two JSON values first differ, for a failure's message."""
    if isinstance(got, dict) and isinstance(expected, dict):
        for key in sorted(set(got) | set(expected)):
            if got.get(key) != expected.get(key):
                return first_difference(got.get(key), expected.get(key), "%s.%s" % (path, key))
    if isinstance(got, list) and isinstance(expected, list) and len(got) == len(expected):
        for index, (one, other) in enumerate(zip(got, expected)):
            if one != other:
                return first_difference(one, other, "%s[%d]" % (path, index))
    return "%s: %s against the replay's %s" % (path, json.dumps(got)[:200], json.dumps(expected)[:200])


def lines_after(lines, start, wanted):
    """Whether the wanted lines come in that order among lines from index start."""
    rest = iter(lines[start:])
    return all(any(line == one for line in rest) for one in wanted)


def shot_of(seat):
    """For a room's log: the number of lines up to the first shot of the seat in a battle (Space
    among the lines that seat led), None before it."""
    def fired(lines):
        lead = None
        for index, line in enumerate(lines):
            if line.startswith("lead "):
                lead = line
            elif lead == "lead %d" % seat and line == "key space":
                return index + 1
        return None
    return fired


def turn_of(seat):
    """For a room's log: the number of lines up to the mark that passes the lead to the seat."""
    return lambda lines: next((index + 1 for index, line in enumerate(lines) if line == "lead %d" % seat), None)


# --- The cases -----------------------------------------------------------------------------------

class Programs:
    """The game and the server under test, and the version they speak."""

    def __init__(self, game, server):
        self.game, self.server = game, server
        version = subprocess.run([game, "--version"], capture_output=True, text=True, timeout=WAIT).stdout
        self.version = version.split()[1]


def played(programs, work, fault, hosts=None, delays=None):
    """A room played with the fault in the middle (fault(room) -> what it did), ended by the
    common check; in a laboratory of those hosts when they are given."""
    with NetLab(work, hosts, delays=delays) if hosts else contextlib.nullcontext() as lab:
        processes = Processes(lab)
        try:
            room = Room(programs, work, processes, lab)
            return "%s; %s" % (fault(room), room.check())
        finally:
            processes.kill_all()


CLIENTS = ["creator", "joiner", "watcher"]


def case_delay(programs, work):
    """100 +- 50 ms of delay and jitter on the link of every client."""
    def fault(room):
        room.play()
        return "every client's link delayed by 100 +- 50 ms"
    return played(programs, work, fault, ["server"] + CLIENTS, {name: (100, 50) for name in CLIENTS})


# The room of the long partition: a match of two battles, so that the game goes on after the
# second seat is back (his return is told at the next point where the lead passes).
TWO_BATTLES = dict(ROOM_SETTINGS, matchLength=2)
# Between two battles: the results' OK, then DONE in the shop for each human player.
BETWEEN_BATTLES = ["key enter", "wait 500", "key enter", "wait 500", "key enter"]


def partition_of(seconds):
    """The second seat cut off for that long from the start of the battle: he is away, his turn
    waits for him and, after its 30 s, a FAIR player takes it; he comes back to his seat."""
    def case(programs, work):
        def fault(room):
            if seconds > 30:
                room.create(creator_hand(TWO_BATTLES, shot_lines(12) + BETWEEN_BATTLES + shot_lines(12)))
                room.join(shot_lines(24))
                room.watch()
            else:
                room.play()
            cut = room.wait_for_log(turn_of(1), "battle's first turn")
            room.cut_off("joiner", seconds)
            wanted = ["seat 2 away", "seat 2 fair", "seat 2 here"] if seconds > 30 else ["seat 2 away", "seat 2 here"]
            room.wait_for_log(lambda lines: lines_after(lines, cut, wanted), " then ".join(wanted))
            return "the second seat cut off for %d s: %s" % (seconds, ", ".join(wanted))
        return played(programs, work, fault, ["server"] + CLIENTS)
    return case


def case_client_killed(programs, work):
    """The second seat's program killed while his missile flies, and started again: a raw
    spectator sees his seat away, then here again with his kept token; he catches up."""
    def fault(room):
        room.play()
        fired = room.wait_for_log(shot_of(2), "second seat's shot")
        onlooker, _ = raw_seat(room.server.address, programs.version,
                               {"type": "join", "room": room.code, "as": "spectator"})
        joiner = room.copies[1]
        joiner.kill()
        flying = not any(line.startswith("lead ") for line in room.log()[fired:])
        expect(flying, "the second seat's turn was over when his program was killed")
        onlooker.seat_becomes(2, "away")
        joiner.start()
        onlooker.seat_becomes(2, "here")
        onlooker.close()
        return "the second seat killed in his shot's flight, back in his seat"
    return played(programs, work, fault)


def server_killed_in_turn_of(seat):
    """The server killed in the battle and started again on its folder and port: the players'
    copies find it again by themselves and the room goes on. In the SHARP player's turn (seat 0:
    the server leads) it plays the computer's shot; in the second player's turn it is killed as his
    lines come, and those on their way are lost with it: his copy, which has played them, plays the
    room's log again from the start when it takes its seat back."""
    whose = "SHARP player's" if seat == 0 else "second player's"

    def case(programs, work):
        def fault(room):
            room.play()
            mark = room.wait_for_log(turn_of(seat), whose + " turn")
            if seat != 0:
                room.wait_for_log(lambda lines: len(lines) > mark + 2 or None, "the second player's first lines")
            room.server.kill()
            before = len(room.log())
            room.server.start()
            room.wait_for_log(lambda lines: len(lines) > before, "room going on after the restart")
            return "the server killed in the %s turn and started again on port %d" % (whose, room.server.port)
        return played(programs, work, fault)
    return case


# The match of the late spectator: nine battles of a SHARP player (the creator's seat) and the
# second seat's human, whom SHARP knocks out in a shot or two.
NINE_BATTLES = {"numPlayers": 2, "playerType": ["sharp", "human", "human", "human"], "matchLength": 9}


def case_late_spectator(programs, work):
    """A spectator joining in the ninth battle of a match catches up with the eight before it."""
    def fault(room):
        # After each battle but the last the creator takes the results (OK) and leaves the shop
        # for the human player (DONE); then the last results' OK comes, and QUIT.
        room.create(creator_hand(NINE_BATTLES, ["wait 700", "key enter", "wait 500", "key enter"] * 8 + ["wait 700"]))
        room.join(shot_lines(40))
        seen = []  # the battles played and whether one is on, at each look

        def ninth():
            seen.append(room.battle_now())
            return seen[-1] == (8, True)
        try:
            room.wait_for(ninth, "ninth battle", 2 * PLAY_TIME, every=0.5)
        except Failure as failure:
            raise Failure("%s (battles played, one on, at last: %s)" % (failure, seen[-1:])) from None
        room.watch()
        return "the spectator joined in the ninth battle"
    return played(programs, work, fault)


def check_protocol_in_a_played_room(room, version):
    """The protocol's faults while the room is played: a raw client holding the second seat's
    token (its program killed, and started again after) sends input in the menu, which the creator
    leads; in the battle, input from a spectator and the faults of strangers to the room. Each is
    closed with its reason, none of their lines is in the log, no seat's player is away after
    them, and the room plays on to the common check."""
    address = room.server.address
    room.create(creator_hand(seating_ms=3 * SEATING_MS))
    joiner = room.join(shot_lines(12))
    token = room.wait_for(joiner.token, "second seat's kept token", WAIT)
    joiner.kill()
    holder, seated = raw_seat(address, version, {"type": "join", "room": room.code, "as": "seat", "token": token})
    expect(seated["seat"] == 2, "the second seat's token took %s" % seated)
    holder.send({"type": "input", "lines": ["mouse 7 7", "key esc"]})
    faults = [("input out of turn", holder.closed_for(), "out of turn: seat 2 sent input while seat 1 leads")]
    joiner.start()
    room.watch()
    start = room.wait_for_log(turn_of(2), "second seat's turn")
    watcher, _ = raw_seat(address, version, {"type": "join", "room": room.code, "as": "spectator"})
    watcher.send({"type": "input", "lines": ["mouse 7 7"]})
    faults.append(("a spectator's input", watcher.closed_for(), "a spectator sends no input"))
    faults += strangers_faults(address, version, room.code)
    expect_reasons(faults)
    lines = room.log()
    expect("mouse 7 7" not in lines, "lines sent out of turn are in the log")
    away = [line for line in lines[start:] if re.fullmatch(r"seat \d away", line)]
    expect(not away, "a seat's player went away after the faults: %s" % away)
    return "%d faults in the played room, each closed with its reason" % len(faults)


def case_protocol(programs, work):
    """The protocol's faults on a quiet room of raw clients, then in a room played."""
    def fault(room):
        quiet = check_protocol_on_a_quiet_room(room.server, programs.version)
        return "%s; %s" % (quiet, check_protocol_in_a_played_room(room, programs.version))
    return played(programs, work, fault)


# The table: each case's name, as CTest's entries give it, what plays it, and the seconds it may
# take in all.
CASES = {
    "delay": (case_delay, 180),
    "partition_10s": (partition_of(10), 180),
    "partition_60s": (partition_of(60), 240),
    "client_killed": (case_client_killed, 180),
    "server_killed": (server_killed_in_turn_of(0), 180),
    "server_killed_in_a_turn": (server_killed_in_turn_of(2), 180),
    "late_spectator": (case_late_spectator, 330),
    "protocol": (case_protocol, 180),
}


def stop_on_signal(number, _frame):
    raise SystemExit(128 + number)


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in CASES:
        print(__doc__)
        print("cases: " + ", ".join(CASES))
        return 2
    programs = Programs(sys.argv[1], sys.argv[2])
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, stop_on_signal)
    name = sys.argv[3]
    case, bound = CASES[name]

    def too_long(_number, _frame):
        raise Failure("the case took longer than its %d s" % bound)
    signal.signal(signal.SIGALRM, too_long)
    signal.alarm(bound)
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="quadrake-room-faults-") as work:
        try:
            said = case(programs, work)
        except NetLabUnavailable as refusal:
            print("skipped: %s: %s" % (name, refusal))
            return SKIPPED
        except Failure as failure:
            signal.alarm(0)
            print("FAIL: %s: %s" % (name, failure))
            outputs = [os.path.join(work, "server.out")]
            rooms = os.path.join(work, "rooms")
            outputs += sorted(os.path.join(rooms, log) for log in os.listdir(rooms) if log.endswith(".log")) \
                if os.path.isdir(rooms) else []
            outputs += sorted(os.path.join(work, copy, out) for copy in CLIENTS if os.path.isdir(os.path.join(work, copy))
                              for out in os.listdir(os.path.join(work, copy)) if ".out" in out)
            for path in outputs:
                if os.path.exists(path):
                    with open(path, encoding="utf-8", errors="replace") as output:
                        print("--- %s:\n%s" % (os.path.relpath(path, work), output.read()[-3000:]))
            print("0 passed, 1 failed")
            return 1
        signal.alarm(0)
    print("ok: %s: %s (%.1f s)" % (name, said, time.monotonic() - started))
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
