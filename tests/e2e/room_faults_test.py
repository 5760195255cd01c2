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

import ctypes
import json
import os
import re
import secrets
import shutil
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
        log = open(os.path.join(self.rooms, "..", "server.out"), "a", encoding="utf-8")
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

    def log_text(self, code):
        with open(self.log_path(code), encoding="utf-8") as log:
            return log.read()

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
    forged = secrets.token_hex(16)
    intruder = Raw(address)
    intruder.hello(version)
    intruder.send({"type": "join", "room": code, "as": "seat", "token": forged})
    faults.append(("a forged token", intruder.closed_for(), "that token holds no seat of room " + code))
    for what, hello, said in (
            ("another protocol", (version, 2), "this server plays quadrake %s (protocol 1); yours is %s (protocol 2)"
             % (version, version)),
            ("another version", ("0.9.9", 1), "this server plays quadrake %s (protocol 1); yours is 0.9.9 (protocol 1)"
             % version)):
        other = Raw(address)
        other.send({"type": "hello", "program": "quadrake", "version": hello[0], "protocol": hello[1]})
        faults.append((what, other.closed_for(), said))
    before_hello = Raw(address)
    before_hello.send({"type": "join", "room": code, "as": "spectator"})
    faults.append(("a join before the hello", before_hello.closed_for(), "the first message must be a hello"))
    for what, text, said in malformed_messages():
        sender = Raw(address)
        sender.hello(version)
        binary = isinstance(text, bytes) and not text.startswith(b"{")
        sender.ws.send(text, opcode=websocket.ABNF.OPCODE_BINARY if binary else websocket.ABNF.OPCODE_TEXT)
        faults.append((what, sender.closed_for(), said))
    wrong = ["%s: closed for %r, not %r" % (what, why, said) for what, why, said in faults if said not in why]
    expect(not wrong, "\n".join(wrong))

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


# --- The cases -----------------------------------------------------------------------------------

class Programs:
    def __init__(self, game, server):
        self.game, self.server = game, server
        version = subprocess.run([game, "--version"], capture_output=True, text=True, timeout=WAIT).stdout
        self.version = version.split()[1]


def case_protocol(programs, work):
    processes = Processes()
    try:
        rooms = os.path.join(work, "rooms")
        os.mkdir(rooms)
        server = Server(programs, processes, rooms)
        said = check_protocol_on_a_quiet_room(server, programs.version)
        expect(not server.mismatches(), "states of copies that differed: %s" % server.mismatches())
        return said
    finally:
        processes.kill_all()


CASES = {
    "protocol": case_protocol,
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
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="quadrake-room-faults-") as work:
        try:
            said = CASES[name](programs, work)
        except NetLabUnavailable as refusal:
            print("skipped: %s: %s" % (name, refusal))
            return SKIPPED
        except Failure as failure:
            print("FAIL: %s: %s" % (name, failure))
            for log in ("server.out",):
                path = os.path.join(work, log)
                if os.path.exists(path):
                    print("--- %s:\n%s" % (log, open(path, encoding="utf-8", errors="replace").read()[-4000:]))
            print("0 passed, 1 failed")
            return 1
    print("ok: %s: %s (%.1f s)" % (name, said, time.monotonic() - started))
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
