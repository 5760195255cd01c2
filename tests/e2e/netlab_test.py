#!/usr/bin/env python3
"""The network laboratory of tests/support/netlab.py on its own, as the network tests will use it:
round trips without delay and with delay and jitter on one link, a partition that drops
everything and heals, a TCP connection that carries data after a partition, teardown that leaves
nothing behind (also after an exception or SIGTERM), the leftovers of a run killed by SIGKILL
removed by the next, and a clear refusal where the machine cannot make the laboratory. Needs
root; no skip.

    netlab_test.py                              the whole test
    netlab_test.py make FOLDER                  (inside) a laboratory held until its input ends
    netlab_test.py peer listen|connect HOST PORT  (inside) one end of a TCP connection
"""

import os
import queue
import re
import selectors
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # no cache of the laboratory in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import netlab
from netlab import NetLab, NetLabUnavailable

PORT = 7000
WAIT = 20.0  # seconds for anything the test waits on that should come at once
HEAL_WAIT = 15.0  # seconds for TCP's retransmission to carry data once a 3 s partition heals
CUT = 3.0  # seconds of each partition


class Failure(Exception):
    pass


# --- Measuring -----------------------------------------------------------------------------------

def start_pings(lab, source, target, count, interval):
    return lab.run(source, ["ping", "-n", "-c", str(count), "-i", str(interval), "-W", "2", lab.address(target)],
                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def round_trips(ping):
    """The round trips in ms of a ping's replies, once it has ended."""
    return [float(time) for time in re.findall(r"time=([0-9.]+) ms", ping.communicate(timeout=WAIT)[0])]


def processes_in(namespaces):
    return {int(pid) for namespace in namespaces
            for pid in subprocess.run(["ip", "netns", "pids", namespace], capture_output=True, text=True,
                                      timeout=WAIT).stdout.split()}


def own_namespaces():
    """The namespaces of this test's own laboratories."""
    own = "%s-%d-%d-%d-" % (netlab.PREFIX, os.stat("/proc/self/ns/pid").st_ino, os.getpid(),
                            netlab.start_ticks(os.getpid()))
    return [name for name in netlab.namespaces() if name.startswith(own)]


def alive(pid):
    """Whether the process runs (a zombie has ended)."""
    try:
        with open("/proc/%d/stat" % pid, encoding="ascii", errors="replace") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def check_nothing_left(lab, pids):
    """After its teardown no namespace, process or socket folder of the laboratory is left."""
    left = [name for name in lab.namespaces if name in netlab.namespaces()]
    left += ["process %d" % pid for pid in sorted(pids) if alive(pid)]
    left += [name for name in os.listdir(lab.folder) if name.endswith(".vde")]
    if left:
        raise Failure("the laboratory left behind: %s" % ", ".join(map(str, left)))


class Peer:
    """One end of a TCP connection in a host, driven through its input and output lines."""

    def __init__(self, lab, host, role, address):
        self.name = host
        self.process = lab.run(host, [sys.executable, os.path.abspath(__file__), "peer", role, address, str(PORT)],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))

    def send(self, text):
        self.process.stdin.write(text + "\n")

    def expect(self, line, within):
        try:
            got = self.lines.get(timeout=within)
        except queue.Empty:
            raise Failure("%s: no %r within %.0f s" % (self.name, line, within)) from None
        if got != line:
            raise Failure("%s: %r where %r was expected" % (self.name, got, line))

    def hears_nothing(self, within):
        try:
            raise Failure("%s: %r during the partition" % (self.name, self.lines.get(timeout=within)))
        except queue.Empty:
            pass


def peer(role, address, port):
    """Relays input lines to the connection and prints "recv LINE" for each line that comes."""
    signal.alarm(120)  # never outlives a stuck test
    if role == "listen":
        server = socket.create_server((address, port))
        print("listening", flush=True)
        connection = server.accept()[0]
    else:
        connection = socket.create_connection((address, port), timeout=WAIT)
        connection.settimeout(None)
    print("connected", flush=True)
    watch = selectors.DefaultSelector()
    watch.register(sys.stdin.fileno(), selectors.EVENT_READ)
    watch.register(connection, selectors.EVENT_READ)
    received = b""
    while True:
        for key, _ in watch.select():
            if key.fileobj == connection:
                data = connection.recv(4096)
                if not data:
                    print("closed", flush=True)
                    return 1
                received += data
                while b"\n" in received:
                    line, received = received.split(b"\n", 1)
                    print("recv " + line.decode(), flush=True)
            else:
                data = os.read(sys.stdin.fileno(), 4096)
                if not data:
                    return 0
                connection.sendall(data)


# --- The checks ----------------------------------------------------------------------------------

def check_without_delay(folder):
    """Round trips between every pair of hosts well under 5 ms."""
    with NetLab(folder, ["alice", "bob", "server"]) as lab:
        pairs = [("alice", "server"), ("bob", "server"), ("alice", "bob")]
        pings = [start_pings(lab, source, target, 20, 0.05) for source, target in pairs]
        pids = processes_in(lab.namespaces)
        medians = []
        for (source, target), ping in zip(pairs, pings):
            times = round_trips(ping)
            if len(times) != 20 or statistics.median(times) >= 5:
                raise Failure("%s to %s without delay: %d replies of 20, round trips %s ms" % (
                    source, target, len(times), times))
            medians.append(statistics.median(times))
    check_nothing_left(lab, pids)
    return "medians %s ms" % ", ".join("%.3f" % median for median in medians)


def check_partition(folder):
    """A partition of 3 s drops every ping to the host cut off, which answers again once healed."""
    with NetLab(folder, ["alice", "server"]) as lab:
        ping = lab.run("server", ["ping", "-n", "-D", "-c", "60", "-i", "0.1", lab.address("alice")],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        time.sleep(1.0)
        lab.partition("alice")
        cut = time.time()
        time.sleep(CUT)
        healed = time.time()
        lab.heal("alice")
        output = ping.communicate(timeout=WAIT)[0]
    replies = [float(stamp) for stamp in re.findall(r"^\[([0-9.]+)\] \d+ bytes from", output, re.MULTILINE)]
    during = [stamp for stamp in replies if cut < stamp < healed]
    before, after = [stamp for stamp in replies if stamp <= cut], [stamp for stamp in replies if stamp >= healed]
    if during or len(before) < 5 or len(after) < 10:
        raise Failure("pings to a host cut off for %.0f s: %d answered before, %d during, %d after:\n%s" % (
            CUT, len(before), len(during), len(after), output))
    return "%d of 60 pings answered, %d before and %d after a %.0f s partition" % (
        len(replies), len(before), len(after), CUT)


def check_tcp_across_partition(folder):
    """A TCP connection carries nothing either way while its client is cut off for 3 s, and all of
    it, in order, after the heal; then it goes on both ways."""
    with NetLab(folder, ["alice", "server"]) as lab:
        listener = Peer(lab, "server", "listen", lab.address("server"))
        listener.expect("listening", WAIT)
        client = Peer(lab, "alice", "connect", lab.address("server"))
        client.expect("connected", WAIT)
        listener.expect("connected", WAIT)
        client.send("before")
        listener.expect("recv before", WAIT)
        lab.partition("alice")
        client.send("from alice during the cut")
        listener.send("from the server during the cut")
        listener.hears_nothing(CUT / 2)
        client.hears_nothing(CUT / 2)
        lab.heal("alice")
        healed = time.monotonic()
        listener.expect("recv from alice during the cut", HEAL_WAIT)
        client.expect("recv from the server during the cut", HEAL_WAIT)
        carried = time.monotonic() - healed
        client.send("after")
        listener.expect("recv after", WAIT)
        listener.send("after too")
        client.expect("recv after too", WAIT)
        pids = processes_in(lab.namespaces)
    check_nothing_left(lab, pids)
    return "what was sent during a %.0f s partition came %.1f s after the heal" % (CUT, carried)


def check_with_delay(folder):
    """100+-20 ms on alice's link: round trips to the server 170-260 ms at the median, both
    directions delayed, the first too (static ARP); 100+-50 ms on bob's: a wide spread; the vde
    processes gone afterwards."""
    with NetLab(folder, ["alice", "bob", "server"], delays={"alice": (100, 20), "bob": (100, 50)}) as lab:
        pings = [start_pings(lab, host, "server", 20, 0.2) for host in ("alice", "bob")]
        pids = processes_in(lab.namespaces)
        alice, bob = map(round_trips, pings)
        if len(pids) < 6:
            raise Failure("only %d processes in the laboratory: pings and vde processes expected" % len(pids))
    check_nothing_left(lab, pids)
    if len(alice) < 19 or not 170 <= statistics.median(alice) <= 260:
        raise Failure("100+-20 ms on one link: round trips %s ms, median not within 170-260" % alice)
    if alice[0] > 300:
        raise Failure("the first round trip, %.0f ms, waited for the addresses' resolution: no static ARP" % alice[0])
    if len(bob) < 19 or max(bob) - min(bob) < 60:
        raise Failure("100+-50 ms on one link: round trips %s ms, spread below 60" % bob)
    return "round trips 100+-20: median %.0f ms (%.0f-%.0f), 100+-50: median %.0f ms (%.0f-%.0f)" % (
        statistics.median(alice), min(alice), max(alice), statistics.median(bob), min(bob), max(bob))


def check_exception(folder):
    """An exception in the block tears the laboratory down, a daemon started in a host too."""
    try:
        with NetLab(folder, ["alice", "server"], delays={"alice": (10, 0)}) as lab:
            lab.run("alice", ["setsid", "-f", "sleep", "60"]).wait(timeout=WAIT)
            pids = processes_in(lab.namespaces)
            raise Failure("on purpose")
    except Failure as failure:
        if str(failure) != "on purpose":
            raise
    check_nothing_left(lab, pids)
    if len(pids) < 3:
        raise Failure("only %d processes in the laboratory: a daemon and vde processes expected" % len(pids))
    return "%d processes removed, a daemon among them" % len(pids)


def start_held_laboratory(folder, **environment):
    """A laboratory of another process, with a delayed link, its namespaces once made."""
    held = subprocess.Popen([sys.executable, os.path.abspath(__file__), "make", folder],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            env=dict(os.environ, **environment))
    made = held.stdout.readline().split()
    if not made:
        held.kill()
        raise Failure("the held laboratory did not start: %s" % held.communicate(timeout=WAIT)[1])
    return held, made


def check_sigterm(folder):
    """SIGTERM in the middle of a test tears its laboratory down before the test ends."""
    held, made = start_held_laboratory(folder)
    pids = processes_in(made)
    held.send_signal(signal.SIGTERM)
    status = held.wait(timeout=WAIT)
    left = [name for name in made if name in netlab.namespaces()] + [pid for pid in pids if alive(pid)]
    sockets = [name for name in os.listdir(os.path.join(folder, "netlab-0")) if name.endswith(".vde")]
    if status != 128 + signal.SIGTERM or left or sockets or len(pids) < 2:
        raise Failure("SIGTERM: status %d, %d processes seen, left behind: %s" % (status, len(pids), left + sockets))
    return "SIGTERM: %d namespaces and %d processes removed" % (len(made), len(pids))


def check_leftovers(folder):
    """A laboratory whose process was killed leaves its namespaces, but not its vde processes;
    the next laboratory removes the namespaces, and none of a live run, of another PID namespace
    or of another name."""
    held, made = start_held_laboratory(folder)
    pids = processes_in(made)
    held.kill()
    held.wait(timeout=WAIT)
    pid_namespace, pid, start = netlab.LEFTOVER.match(made[0]).groups()
    decoys = ["%s-%s-%d-%d-999-lan" % (netlab.PREFIX, pid_namespace, os.getpid(), netlab.start_ticks(os.getpid())),
              "%s-%d-%s-%s-0-lan" % (netlab.PREFIX, int(pid_namespace) + 1, pid, start),
              "other-%s-%s-%s-%s-0-lan" % (netlab.PREFIX, pid_namespace, pid, start)]
    try:
        for decoy in decoys:
            subprocess.run(["ip", "netns", "add", decoy], check=True, timeout=WAIT)
        deadline = time.monotonic() + WAIT
        while any(alive(pid) for pid in pids) and time.monotonic() < deadline:
            time.sleep(0.05)
        if any(alive(pid) for pid in pids):
            raise Failure("SIGKILL: vde processes still alive: %s" % [pid for pid in pids if alive(pid)])
        # All are left, unless the laboratory of another test starting meanwhile removed them.
        left = [name for name in made if name in netlab.namespaces()]
        with NetLab(folder, ["solo"]):
            present = netlab.namespaces()
        if any(name in present for name in made) or not all(decoy in present for decoy in decoys):
            raise Failure("after the leftovers' removal: %s" % present)
    finally:
        for decoy in decoys:
            subprocess.run(["ip", "netns", "delete", decoy], capture_output=True, timeout=WAIT)
    return "SIGKILL: %d of %d namespaces left, removed by the next laboratory, %d others kept" % (
        len(left), len(made), len(decoys))


def check_refusals(folder):
    """Without the privileges or the tools, one message saying what is missing, nothing made."""
    only_ip = os.path.join(folder, "bin")
    os.mkdir(only_ip)
    for tool in ("ip", "nft"):
        os.symlink(shutil.which(tool), os.path.join(only_ip, tool))
    cases = [("no capabilities", ["setpriv", "--bounding-set=-all", "--inh-caps=-all"], {},
              ["the capability CAP_NET_ADMIN", "the capability CAP_SYS_ADMIN", "apt-get install"]),
             ("no vde", [], {"PATH": only_ip}, ["vde_switch (Debian's vde-switch)",
                                                 "wirefilter (Debian's vde-wirefilter)"])]
    for what, prefix, environment, words in cases:
        child = subprocess.Popen(prefix + [sys.executable, os.path.abspath(__file__), "make", folder],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                 env=dict(os.environ, **environment))
        error = child.communicate(timeout=WAIT)[1]
        lines = error.strip().splitlines()
        made = [name for name in netlab.namespaces() if name.startswith("%s-" % netlab.PREFIX)
                and name.split("-")[2] == str(child.pid)]
        if child.returncode != 1 or len(lines) != 1 or not all(word in lines[0] for word in words) or made:
            raise Failure("%s: status %d, namespaces made %s, standard error:\n%s" % (
                what, child.returncode, made, error))
    return "refused without capabilities and without vde"


def hold_laboratory(folder):
    """Print the laboratory's namespaces and hold it until standard input ends (60 s at most)."""
    try:
        with NetLab(folder, ["alice", "server"], delays={"alice": (10, 0)}) as lab:
            print(" ".join(lab.namespaces), flush=True)
            watch = selectors.DefaultSelector()
            watch.register(sys.stdin, selectors.EVENT_READ)
            watch.select(60)
    except NetLabUnavailable as refusal:
        print(refusal, file=sys.stderr)
        return 1
    return 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        return hold_laboratory(sys.argv[2])
    if len(sys.argv) == 5 and sys.argv[1] == "peer":
        return peer(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    if len(sys.argv) != 1:
        print(__doc__)
        return 2
    checks = [check_refusals, check_without_delay, check_partition, check_tcp_across_partition, check_with_delay,
              check_exception, check_sigterm, check_leftovers]
    failed = 0
    for check in checks:
        with tempfile.TemporaryDirectory() as folder:
            try:
                print("ok: %s: %s" % (check.__name__, check(folder)), flush=True)
            except (Failure, netlab.NetLabError, NetLabUnavailable, subprocess.SubprocessError) as failure:
                print("FAIL: %s: %s" % (check.__name__, failure), flush=True)
                failed += 1
    if own_namespaces():
        print("FAIL: namespaces left: %s" % own_namespaces())
        failed += 1
    print("%d passed, %d failed" % (len(checks) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
