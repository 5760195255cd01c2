"""A network laboratory for the tests of network play: a few hosts, each a network namespace of
its own, on one bridge in a namespace of its own, with delay and jitter on a host's link and a
partition that cuts a host off. Nothing touches the machine's own network; Python's standard
library and Debian's iproute2, nftables, vde-switch and vde-wirefilter (ping needs iputils-ping).

Use from a test (as root):

    sys.dont_write_bytecode = True  # no cache in the source tree
    sys.path.insert(0, os.path.join(HERE, "..", "support"))
    from netlab import NetLab

    with tempfile.TemporaryDirectory() as folder:
        with NetLab(folder, ["alice", "bob", "server"], delays={"alice": (100, 50)}) as lab:
            server = lab.run("server", [SERVER, "--listen", lab.address("server") + ":7000"],
                             stdout=subprocess.PIPE)
            lab.partition("alice")  # alice hears nothing and says nothing but to herself
            lab.heal("alice")

- Each host has the address lab.address(NAME) in a /24 of 10.0.0.0/8 chosen for the run, on its
  eth0, static ARP entries for all the others, and its loopback (127.0.0.1, ::1). IPv6 is off on
  the laboratory's links, so that only what a test sends is on the wire.
- delays={NAME: (MS, JITTER)} delays both directions of that host's link by MS +- JITTER ms
  (wirefilter -d MS+JITTER on a vde hub spliced into the link; packets keep their order). A
  round trip crosses each link twice: about 2 x MS from a delayed host to one without delay,
  2 x (MS1 + MS2) between two delayed hosts.
- lab.run(NAME, ARGS, **popen) starts ARGS in that host (ip netns exec) and returns its Popen.
  Whatever still runs in a host at the end is killed.
- lab.partition(NAME) drops every packet in and out of that host except its loopback (nftables
  in the host's namespace); lab.heal(NAME) lets them through again.
- Teardown always runs when the block ends, also on an exception, a failed assertion, SIGTERM or
  SIGHUP (made in the main thread, they end the block as SystemExit(128 + signal); Ctrl-C ends
  it as KeyboardInterrupt): every process, namespace, bridge, tap
  and nftables table of the laboratory goes, and its vde socket folders. The logs of vde_switch and
  wirefilter stay in FOLDER/netlab-N/, the test's to remove with its folder. A test killed by
  SIGKILL leaves its namespaces: the next laboratory removes those of dead runs (named
  qknetlab-PIDNS-PID-START-N-..., the run's process gone) and never anything else. Its vde
  processes end by themselves, as their input closes with the test.
- A machine that cannot make the laboratory raises NetLabUnavailable saying what is missing.
- Laboratories of tests running at once keep apart: each has names of its own and a bridge of
  its own.

Measured here (15 cores, a load average of 5-14 from other builds; tests/e2e/netlab_test.py, 20
pings each): without delay, median round trip 0.02-0.08 ms; 100+-20 ms on one link, median
196-206 ms, 161-236 ms at the extremes; 100+-50 ms, median 200-220 ms, 119-291 ms at the
extremes; the same with 12 busy loops beside it. The first ping is as fast as the others (static
ARP). A laboratory of three hosts is made in 0.15 s and removed in 0.03 s.

Kernel limits (sysctl -a -r 'gc_thresh[23]|netdev_max_backlog|max_user_instances'): here
neigh gc_thresh2/3 131072/262144, netdev_max_backlog 16384, inotify max_user_instances 1024,
raised to fit at least 250 namespaces that all talk over one bridge. Linux's defaults (512/1024,
1000, 128) fit only about 32: a larger laboratory elsewhere needs them raised first. A laboratory
holds at most 250 hosts (one /24).

TCP across a partition: a connection survives a 10 s cut, its first data comes about 4 s after the
heal, nothing lost, in order. After a 60 s cut it survives but stays silent for up to 47 s after
the heal (retransmission backoff: rto 52 s after 7 backoffs); keepalive is 7,200 s and nothing else
times out. A peer that closes during a cut is seen only at the next retransmission after the heal.
Here, after the test's 3 s cut, what was sent during it came 0.3 s after the heal. So a client must
not wait on TCP: a heartbeat of its own and a reconnection after a few seconds of silence; and a
test of a 60 s cut that waits for TCP needs close to two minutes (give its CTest TIMEOUT room).
"""

import itertools
import os
import re
import shutil
import signal
import subprocess
import threading
import time

PREFIX = "qknetlab"
PARTITION_TABLE = "netlab_partition"
HOST_NAME = re.compile(r"[a-z][a-z0-9]{0,15}")
LEFTOVER = re.compile(r"%s-(\d+)-(\d+)-(\d+)-\d+-" % PREFIX)
MOST_HOSTS = 250
COMMAND_TIMEOUT = 20.0  # seconds for one ip or nft command, however loaded the machine
START_TIMEOUT = 10.0  # seconds for a vde process to open its socket or tap
STOP_TIMEOUT = 5.0  # seconds for the processes of a namespace to be gone after SIGKILL
CAP_NET_ADMIN, CAP_SYS_ADMIN = 12, 21
TOOLS = [("ip", "iproute2"), ("nft", "nftables")]
DELAY_TOOLS = [("vde_switch", "vde-switch"), ("wirefilter", "vde-wirefilter")]
STOP_SIGNALS = (signal.SIGTERM, signal.SIGHUP)

_labs = itertools.count()


class NetLabUnavailable(Exception):
    """The machine cannot make network namespaces, or lacks a tool the laboratory needs."""


class NetLabError(Exception):
    """A step of the laboratory's set-up or teardown failed."""


def _command(args, stdin=None):
    try:
        done = subprocess.run(args, input=stdin, capture_output=True, text=True, timeout=COMMAND_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise NetLabError("%s: no answer within %.0f s" % (" ".join(args), COMMAND_TIMEOUT)) from None
    if done.returncode != 0:
        raise NetLabError("%s: %s" % (" ".join(args), (done.stderr or done.stdout).strip()))
    return done.stdout


def start_ticks(pid):
    """When the process began, in clock ticks since boot, or None when there is no such process."""
    try:
        with open("/proc/%d/stat" % pid, encoding="ascii", errors="replace") as stat:
            return int(stat.read().rsplit(")", 1)[1].split()[19])
    except (OSError, IndexError, ValueError):
        return None


def _pid_namespace():
    return os.stat("/proc/self/ns/pid").st_ino


def namespaces():
    """The names of the machine's named network namespaces (ip netns list)."""
    return [line.split()[0] for line in _command(["ip", "netns", "list"]).splitlines() if line.strip()]


def _kill_everything_in(namespace):
    """SIGKILL every process in the namespace, until none is left (at most STOP_TIMEOUT)."""
    deadline = time.monotonic() + STOP_TIMEOUT
    while True:
        pids = [int(pid) for pid in _command(["ip", "netns", "pids", namespace]).split()]
        if not pids:
            return
        if time.monotonic() > deadline:
            raise NetLabError("processes %s still run in %s" % (pids, namespace))
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        time.sleep(0.05)


def _remove_namespace(namespace):
    _kill_everything_in(namespace)
    _command(["ip", "netns", "delete", namespace])


def remove_leftovers():
    """Remove the namespaces (and what runs in them) of earlier laboratories whose process died,
    in this PID namespace; those of live runs, of other PID namespaces and of other names stay."""
    for namespace in namespaces():
        found = LEFTOVER.match(namespace)
        if not found:
            continue
        pid_namespace, pid, start = (int(field) for field in found.groups())
        if pid_namespace == _pid_namespace() and start_ticks(pid) != start:
            try:
                _remove_namespace(namespace)
            except NetLabError:
                if namespace in namespaces():
                    raise  # not removed meanwhile by another laboratory starting beside this one


def _missing_from_machine(delayed):
    missing = ["%s (Debian's %s)" % (tool, package) for tool, package in TOOLS + (DELAY_TOOLS if delayed else [])
               if shutil.which(tool) is None]
    with open("/proc/self/status", encoding="ascii") as status:
        effective = int(re.search(r"^CapEff:\s*([0-9a-f]+)$", status.read(), re.MULTILINE).group(1), 16)
    missing += ["the capability %s (run as root)" % name
                for name, bit in (("CAP_NET_ADMIN", CAP_NET_ADMIN), ("CAP_SYS_ADMIN", CAP_SYS_ADMIN))
                if not effective >> bit & 1]
    if delayed and not os.path.exists("/dev/net/tun"):
        missing.append("/dev/net/tun (the tun module) for the taps of a delayed link")
    return missing


def _unavailable(what):
    return NetLabUnavailable(
        "the network laboratory cannot be made on this machine: %s. It needs root (CAP_SYS_ADMIN and "
        "CAP_NET_ADMIN) and Debian's packages: apt-get install -y iproute2 nftables vde-switch "
        "vde-wirefilter iputils-ping" % what)


class NetLab:
    """The laboratory, a context manager: made on entry, removed whole on exit."""

    def __init__(self, folder, hosts, delays=None):
        delays = dict(delays or {})
        if not 1 <= len(hosts) <= MOST_HOSTS or len(set(hosts)) != len(hosts):
            raise ValueError("1 to %d hosts of different names, not %r" % (MOST_HOSTS, hosts))
        for name in hosts:
            if not HOST_NAME.fullmatch(name):
                raise ValueError("host name %r: a lower-case letter, then up to 15 letters or digits" % name)
        for name, (ms, jitter) in delays.items():
            if name not in hosts or not 0 <= jitter <= ms:
                raise ValueError("delay %r of host %r: a host of the laboratory, 0 <= jitter <= ms" % ((ms, jitter), name))
        self._hosts = list(hosts)
        self._delays = delays
        number = next(_labs)
        self.folder = os.path.join(os.path.abspath(folder), "netlab-%d" % number)
        self._run = "%s-%d-%d-%d-%d" % (PREFIX, _pid_namespace(), os.getpid(), start_ticks(os.getpid()), number)
        block = (os.getpid() * 8 + number) % 65536
        self._network = "10.%d.%d" % (block >> 8, block & 255)
        self._made = []  # namespaces, in the order made
        self._vde = []  # Popen of each vde_switch and wirefilter
        self._started = []  # Popen of each lab.run
        self._partitioned = set()
        self._old_handlers = {}

    # --- What a test uses ------------------------------------------------------------------------

    @property
    def namespaces(self):
        """The names of the laboratory's namespaces: the bridge's first, then the hosts'."""
        return [self._bridge_namespace()] + [self.namespace(name) for name in self._hosts]

    def namespace(self, host):
        self._check_host(host)
        return "%s-host-%s" % (self._run, host)

    def address(self, host):
        self._check_host(host)
        return "%s.%d" % (self._network, self._hosts.index(host) + 1)

    def run(self, host, args, **popen):
        """Start args in the host's namespace; the Popen is the command itself (ip netns exec
        replaces itself with it)."""
        process = subprocess.Popen(["ip", "netns", "exec", self.namespace(host), *args], **popen)
        self._started.append(process)
        return process

    def partition(self, host):
        if host in self._partitioned:
            raise ValueError("host %r is already cut off" % host)
        rules = ("table inet %s {\n"
                 "  chain input { type filter hook input priority filter; policy drop; iif lo accept; }\n"
                 "  chain output { type filter hook output priority filter; policy drop; oif lo accept; }\n"
                 "}\n" % PARTITION_TABLE)
        _command(["ip", "netns", "exec", self.namespace(host), "nft", "-f", "-"], stdin=rules)
        self._partitioned.add(host)

    def heal(self, host):
        if host not in self._partitioned:
            raise ValueError("host %r is not cut off" % host)
        _command(["ip", "netns", "exec", self.namespace(host), "nft", "delete", "table", "inet", PARTITION_TABLE])
        self._partitioned.discard(host)

    # --- Making it -------------------------------------------------------------------------------

    def __enter__(self):
        missing = _missing_from_machine(bool(self._delays))
        if missing:
            raise _unavailable(", ".join(missing))
        if any(len(self._socket_folder(name)) > 80 for name in self._delays):
            raise ValueError("folder %s: too long a path for the vde sockets in it" % self.folder)
        if threading.current_thread() is threading.main_thread():
            self._old_handlers = {number: signal.signal(number, _stop) for number in STOP_SIGNALS}
        try:
            remove_leftovers()
            os.mkdir(self.folder)
            self._make()
        except BaseException:
            self._tear_down()
            raise
        return self

    def _make(self):
        bridge = self._bridge_namespace()
        try:
            _command(["ip", "netns", "add", bridge])
        except NetLabError as error:
            raise _unavailable(str(error)) from None
        self._made.append(bridge)
        self._quiet_ipv6(bridge)
        links = ["link add lan type bridge", "link set lan up"]
        for index, name in enumerate(self._hosts):
            _command(["ip", "netns", "add", self.namespace(name)])
            self._made.append(self.namespace(name))
            self._quiet_ipv6(self.namespace(name))
            links.append("link add v%d type veth peer name eth0 netns %s" % (index, self.namespace(name)))
            if name in self._delays:
                # The host's link goes to a bridge of its own with tap a; vde_switch joins tap a to
                # wirefilter, whose other end is tap b on the laboratory's bridge.
                links += ["link add d%d type bridge" % index, "tuntap add dev a%d mode tap" % index,
                          "tuntap add dev b%d mode tap" % index, "link set v%d master d%d" % (index, index),
                          "link set a%d master d%d" % (index, index), "link set b%d master lan" % index]
                links += ["link set %s%d up" % (device, index) for device in ("d", "a", "b")]
            else:
                links.append("link set v%d master lan" % index)
            links.append("link set v%d up" % index)
        _command(["ip", "-n", bridge, "-batch", "-"], stdin="\n".join(links) + "\n")
        for index, name in enumerate(self._hosts):
            host = ["link set lo up", "link set eth0 address %s" % self._mac(index),
                    "addr add %s/24 dev eth0" % self.address(name), "link set eth0 up"]
            host += ["neigh replace %s lladdr %s dev eth0 nud permanent" % (self.address(other), self._mac(number))
                     for number, other in enumerate(self._hosts) if other != name]
            _command(["ip", "-n", self.namespace(name), "-batch", "-"], stdin="\n".join(host) + "\n")
        for index, name in enumerate(self._hosts):
            if name in self._delays:
                self._delay(index, name)

    def _delay(self, index, name):
        """vde_switch as a hub on tap a and wirefilter between it and tap b. Each reads commands
        from a pipe held by the laboratory, so that it ends by itself when the test's process
        does, however that ends."""
        bridge, sockets = self._bridge_namespace(), self._socket_folder(name)
        ms, jitter = self._delays[name]
        self._start_vde(name + ".switch.log",
                        ["vde_switch", "--hub", "--tap", "a%d" % index, "--sock", sockets])
        self._wait_for(lambda: os.path.exists(os.path.join(sockets, "ctl")), "vde_switch's socket in " + sockets)
        self._wait_for(lambda: self._has_carrier("a%d" % index), "vde_switch on tap a%d" % index)
        self._start_vde(name + ".wirefilter.log", ["wirefilter", "-v", "%s:tap://b%d" % (sockets, index),
                                                    "-d", "%d+%d" % (ms, jitter)])
        self._wait_for(lambda: self._has_carrier("b%d" % index), "wirefilter on tap b%d" % index)

    def _start_vde(self, log_name, args):
        with open(os.path.join(self.folder, log_name), "w", encoding="utf-8") as log:
            self._vde.append(subprocess.Popen(["ip", "netns", "exec", self._bridge_namespace(), *args],
                                              stdin=subprocess.PIPE, stdout=log, stderr=subprocess.STDOUT,
                                              start_new_session=True))

    def _wait_for(self, ready, what):
        deadline = time.monotonic() + START_TIMEOUT
        while not ready():
            ended = [process for process in self._vde if process.poll() is not None]
            if ended or time.monotonic() > deadline:
                logs = ""
                for log in sorted(name for name in os.listdir(self.folder) if name.endswith(".log")):
                    with open(os.path.join(self.folder, log), encoding="utf-8", errors="replace") as text:
                        logs += text.read()
                raise NetLabError("no %s within %.0f s%s; the logs say:\n%s" % (
                    what, START_TIMEOUT, " (a vde process ended)" if ended else "", logs))
            time.sleep(0.02)

    def _has_carrier(self, device):
        flags = _command(["ip", "-n", self._bridge_namespace(), "-o", "link", "show", "dev", device])
        return "LOWER_UP" in flags.split(">", 1)[0]

    def _quiet_ipv6(self, namespace):
        """No IPv6 on the links made in it from now on (the loopback keeps ::1)."""
        _command(["ip", "netns", "exec", namespace, "sysctl", "-q", "-w", "net.ipv6.conf.default.disable_ipv6=1"])

    # --- Removing it -----------------------------------------------------------------------------

    def __exit__(self, *exception):
        self._tear_down()

    def _tear_down(self):
        """Everything the laboratory made goes, in order, whatever failed before; signals wait
        until it is done. Its nftables tables, bridges, taps and veths go with their namespaces."""
        blocked = signal.pthread_sigmask(signal.SIG_BLOCK, STOP_SIGNALS + (signal.SIGINT,))
        faults = []
        try:
            for process in self._started:
                if process.poll() is None:
                    process.kill()
            for process in self._vde:
                process.stdin.close()
            for process in self._started + self._vde:
                try:
                    process.wait(timeout=STOP_TIMEOUT)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(timeout=STOP_TIMEOUT)
            for namespace in reversed(self._made):
                try:
                    _remove_namespace(namespace)
                except (NetLabError, subprocess.TimeoutExpired) as error:
                    faults.append(str(error))
            for name in self._delays:
                shutil.rmtree(self._socket_folder(name), ignore_errors=True)
            remaining = sorted(set(self._made) & set(namespaces()))
            if remaining:
                faults.append("namespaces left: %s" % ", ".join(remaining))
            remaining = [name for name in self._delays if os.path.exists(self._socket_folder(name))]
            if remaining:
                faults.append("socket folders left: %s" % ", ".join(map(self._socket_folder, remaining)))
        finally:
            self._made = []
            for number, handler in self._old_handlers.items():
                signal.signal(number, handler)
            signal.pthread_sigmask(signal.SIG_SETMASK, blocked)
        if faults:
            raise NetLabError("teardown of the network laboratory: " + "; ".join(faults))

    # --- Names -----------------------------------------------------------------------------------

    def _check_host(self, host):
        if host not in self._hosts:
            raise ValueError("no host %r in the laboratory (%s)" % (host, ", ".join(self._hosts)))

    def _bridge_namespace(self):
        return self._run + "-lan"

    def _socket_folder(self, host):
        return os.path.join(self.folder, host + ".vde")

    @staticmethod
    def _mac(index):
        return "02:00:00:00:%02x:%02x" % ((index + 1) >> 8, (index + 1) & 255)


def _stop(number, frame):
    raise SystemExit(128 + number)
