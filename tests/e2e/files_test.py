#!/usr/bin/env python3
"""The files the program writes, headless, as a player's shell meets them: a recording never
overwrites a file nor the script being played; a device or FIFO gets no state file beside it; the
file-size limit (ulimit -f) and a full device (/dev/full) end the run with one line naming the
file and status 1, never a signal, leaving the old file and no part of the new one; a recording
cut short by them ends on a whole line and replays up to there; file names with control
characters reach the terminal as one printable line and the recording's first line as one
comment; a pace whose pauses a recording cannot hold is refused; the sound track refuses what a
recording refuses, streams into its file and ends as a whole WAV file; SIGTERM, SIGINT and SIGHUP at
random moments end the game at a poll, and the recording with its state replays to the same state.

    files_test.py PROGRAM GROUP     GROUP: record, limits, names, pace, signals, sound or order

Exits 77 (skipped) where the machine does not allow a case (no /dev/full, no file-size limit).
"""

import json
import os
import random
import re
import resource
import shlex
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time

SKIPPED = 77
TIMEOUT = 60

# Starts a battle of two players from the menu and fires a shot.
BATTLE = """wait 100
click 130 146
wait 500
mouse 320 200
wait 200
click 320 200
wait 20000
"""


class Failure(Exception):
    pass


class Skip(Exception):
    pass


def run(program, args, cwd, file_size=None):
    """(status, stderr) of the program; file_size sets the file-size limit in bytes."""
    def limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (file_size, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))
    result = subprocess.run([program] + args, cwd=cwd, capture_output=True, timeout=TIMEOUT,
                            preexec_fn=limit if file_size is not None else None)
    return result.returncode, result.stderr.decode("utf-8", "replace")


def expect(what, got, wanted):
    if got != wanted:
        raise Failure("%s: %r, expected %r" % (what, got, wanted))


def expect_one_line(stderr, *parts):
    if stderr.count("\n") != 1 or not stderr.endswith("\n"):
        raise Failure("expected one line on standard error, got %r" % stderr)
    if any(not 32 <= ord(c) < 127 for c in stderr[:-1]):
        raise Failure("the message is not printable: %r" % stderr)
    for part in parts:
        if part not in stderr:
            raise Failure("the message %r lacks %r" % (stderr, part))


def read(path):
    with open(path, "rb") as file:
        return file.read()


def write(path, text):
    with open(path, "w") as file:
        file.write(text)


def files(folder):
    return sorted(os.listdir(folder))


def replay_command(program, recording):
    """The command that the recording's first line names, with this program."""
    with open(recording, "rb") as file:
        header = file.readline().decode()
    marker = ": replay with quadrake "
    if not header.startswith("# quadrake ") or marker not in header:
        raise Failure("the recording's first line does not say how to replay it: %r" % header)
    return [program] + shlex.split(header.split(marker, 1)[1])


# --- record: the recording's own file -------------------------------------------------------------

def check_record(program, work):
    script = os.path.join(work, "battle.txt")
    write(script, BATTLE)
    write(os.path.join(work, "notes.txt"), "my notes")
    write(os.path.join(work, "game.txt.state.json"), "an old state")
    os.symlink("battle.txt", os.path.join(work, "link.txt"))
    taken = "already exists, and a recording never overwrites a file"
    for record, message in [("notes.txt", "notes.txt " + taken),
                            ("game.txt", "game.txt.state.json " + taken),
                            ("battle.txt", "battle.txt is the script being played"),
                            ("link.txt", "link.txt is the script being played")]:
        before = {name: read(os.path.join(work, name)) for name in files(work)}
        status, stderr = run(program, ["--headless", "--script", "battle.txt", "--record", record], work)
        expect("--record %s: exit status" % record, status, 2)
        expect_one_line(stderr, message)
        expect("--record %s: the files after" % record,
               {name: read(os.path.join(work, name)) for name in files(work)}, before)

    # Something that is not a regular file is written into, with no state beside it.
    status, stderr = run(program, ["--headless", "--script", "battle.txt", "--record", "/dev/null"], work)
    expect("--record /dev/null: exit status", (status, stderr), (0, ""))
    if os.path.exists("/dev/null.state.json"):
        raise Failure("a state file was written beside /dev/null")
    fifo = os.path.join(work, "game.fifo")
    os.mkfifo(fifo)
    received = []
    reader = threading.Thread(target=lambda: received.append(read(fifo)))
    reader.start()
    status, stderr = run(program, ["--headless", "--script", "battle.txt", "--record", "game.fifo"], work)
    reader.join(TIMEOUT)
    expect("--record into a FIFO: exit status", (status, stderr), (0, ""))
    if not received or not received[0].startswith(b"# quadrake "):
        raise Failure("the FIFO's reader got no recording: %r" % received)
    if os.path.exists(fifo + ".state.json"):
        raise Failure("a state file was written beside the FIFO")
    check_appeared_state(program, work)


def wait_for_growth(process, path, size):
    """Waits until the file at path holds size bytes while the process runs."""
    deadline = time.monotonic() + TIMEOUT
    while not (os.path.exists(path) and os.path.getsize(path) >= size):
        if time.monotonic() > deadline or process.poll() is not None:
            raise Failure("%s did not grow to %d bytes while the game ran" % (path, size))
        time.sleep(0.005)


def check_appeared_state(program, work):
    """A final state that appeared during the recorded game is kept, and the write refused."""
    write(os.path.join(work, "long.txt"), "wait 100\nwait 100000000\n")
    process = subprocess.Popen([program, "--headless", "--script", "long.txt", "--record", "long_rec.txt"],
                               cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wait_for_growth(process, os.path.join(work, "long_rec.txt"), 1)
    write(os.path.join(work, "long_rec.txt.state.json"), "mine")
    process.send_signal(signal.SIGTERM)
    status = process.wait(timeout=TIMEOUT)
    expect("a final state that appeared during the game: exit status", status, 1)
    expect_one_line(process.stderr.read().decode(),
                    "quadrake: long_rec.txt.state.json: cannot write the final state: File exists")
    expect("the file that appeared", read(os.path.join(work, "long_rec.txt.state.json")), b"mine")


# --- sound: the sound track's file ----------------------------------------------------------------

def wav_sizes(path):
    """(the RIFF size, the data size, the file's size) of a WAV file the game wrote."""
    data = read(path)
    if data[:4] != b"RIFF" or data[8:16] != b"WAVEfmt " or data[36:40] != b"data":
        raise Failure("%s is no WAV file the game writes: %r" % (path, data[:44]))
    return int.from_bytes(data[4:8], "little"), int.from_bytes(data[40:44], "little"), len(data)


def check_sound(program, work):
    write(os.path.join(work, "battle.txt"), BATTLE)
    write(os.path.join(work, "notes.txt"), "my notes")
    write(os.path.join(work, "state_rec.txt"), BATTLE + "state rec.txt\n")
    write(os.path.join(work, "shot_sound.txt"), BATTLE + "screenshot ./out.wav\n")
    os.symlink("battle.txt", os.path.join(work, "link.txt"))
    os.link(os.path.join(work, "battle.txt"), os.path.join(work, "hard.txt"))
    headless = ["--headless", "--extras", "--script"]
    cases = [
        (headless + ["battle.txt", "--sound-out", "notes.txt"],
         "--sound-out: notes.txt already exists, and the sound never overwrites a file"),
        (headless + ["battle.txt", "--sound-out", "battle.txt"], "--sound-out: battle.txt is the script being played"),
        (headless + ["battle.txt", "--sound-out", "link.txt"], "--sound-out: link.txt is the script being played"),
        (headless + ["battle.txt", "--sound-out", "hard.txt"], "--sound-out: hard.txt is the script being played"),
        (headless + ["battle.txt", "--record", "rec.txt", "--sound-out", "rec.txt"],
         "--sound-out: rec.txt is the recording"),
        (headless + ["battle.txt", "--record", "rec.txt", "--sound-out", "rec.txt.state.json"],
         "--sound-out: rec.txt.state.json is the recording's final state"),
        (headless + ["state_rec.txt", "--record", "rec.txt"],
         "state_rec.txt:%d: state: rec.txt is the recording of this run" % (BATTLE.count("\n") + 1)),
        (headless + ["shot_sound.txt", "--sound-out", "out.wav"],
         "shot_sound.txt:%d: screenshot: ./out.wav is the sound track of this run" % (BATTLE.count("\n") + 1)),
    ]
    for args, message in cases:
        before = {name: read(os.path.join(work, name)) for name in files(work)}
        status, stderr = run(program, args, work)
        expect("%s: exit status" % " ".join(args), status, 2)
        expect_one_line(stderr, message)
        expect("%s: the files after" % " ".join(args),
               {name: read(os.path.join(work, name)) for name in files(work)}, before)

    # The game's own peak with a minute of sound, the measure for ten minutes' below: its memory
    # settles within the minute (the sanitizers' too).
    write(os.path.join(work, "short.txt"), "wait 300\nclick 130 146\nwait 60000\n")
    status, stderr = run(program, headless + ["short.txt", "--players", "sharp,sharp", "--sound-out", "short.wav"],
                         work)
    expect("a minute of sound: exit status and messages", (status, stderr), (0, ""))
    own_kib = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    # Ten minutes of the game's time: the sound goes to the file as the game goes, never held.
    write(os.path.join(work, "long.txt"), "wait 300\nclick 130 146\nwait 600000\n")
    status, stderr = run(program, headless + ["long.txt", "--players", "sharp,sharp", "--sound-out", "long.wav"],
                         work)
    expect("ten minutes of sound: exit status and messages", (status, stderr), (0, ""))
    riff, data, size = wav_sizes(os.path.join(work, "long.wav"))
    expect("ten minutes of sound: the WAV's sizes", (riff, data), (size - 8, size - 44))
    if data < 600 * 44100 * 2:
        raise Failure("ten minutes of sound hold %d bytes of samples" % data)
    # The game's own peak (some 10 MiB; 90 under the sanitizers) is all ten minutes may hold beside
    # a few MiB: a file held whole would add its 51 MiB, 46 more than a minute's.
    peak_kib = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    if peak_kib > own_kib + 16 * 1024:
        raise Failure("the game held %d KiB for a sound file of %d bytes" % (peak_kib, size))

    # A signal ends the game at its next poll, with the sound so far in a whole WAV file.
    write(os.path.join(work, "endless.txt"), "wait 300\nwait 100000000\n")
    process = subprocess.Popen([program] + headless + ["endless.txt", "--sound-out", "endless.wav"],
                               cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wait_for_growth(process, os.path.join(work, "endless.wav"), 1 << 20)
    process.send_signal(signal.SIGTERM)
    status = process.wait(timeout=TIMEOUT)
    expect("SIGTERM during the sound: exit status and messages", (status, process.stderr.read()), (0, b""))
    riff, data, size = wav_sizes(os.path.join(work, "endless.wav"))
    expect("SIGTERM during the sound: the WAV's sizes", (riff, data), (size - 8, size - 44))


# --- order: a file is on the disk before it takes its name ---------------------------------------

SYSCALL = re.compile(r'^(?:\[pid +\d+\] |\d+ +)?(\w+)\((.*)\) += (-?\d+)')


def check_order(program, work):
    """Under strace: each temporary file is written, flushed (fsync) and closed before it is
    renamed into place, for a screenshot, a state dump and a recording's final state."""
    strace = shutil.which("strace")
    if strace is None:
        raise Skip("no strace here")
    write(os.path.join(work, "writes.txt"), BATTLE + "screenshot shot.png\nstate dump.json\n")
    trace = os.path.join(work, "trace.txt")
    # A sanitized build's leak check cannot run under a tracer.
    env = dict(os.environ, ASAN_OPTIONS=":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"])))
    result = subprocess.run([strace, "-f", "-qq", "-o", trace,
                             "-e", "trace=openat,close,fsync,fdatasync,rename,renameat,renameat2",
                             program, "--headless", "--script", "writes.txt", "--record", "rec.txt"],
                            cwd=work, capture_output=True, timeout=TIMEOUT, env=env)
    expect("the writes under strace: exit status and messages", (result.returncode, result.stderr), (0, b""))
    events = []  # (call, the names it gives, its first argument), in order
    with open(trace) as lines:
        for line in lines:
            match = SYSCALL.match(line)
            if match and int(match.group(3)) >= 0:
                call, args = match.group(1), match.group(2)
                first = match.group(3) if call == "openat" else args.split(",")[0]
                events.append((call, re.findall(r'"([^"]*)"', args), first))
    placed = set()
    for index, (call, names, _) in enumerate(events):
        if not call.startswith("rename") or ".quadrake-" not in names[0]:
            continue
        made = max(i for i, (c, n, _) in enumerate(events[:index]) if c == "openat" and n and n[0] == names[0])
        fd = events[made][2]
        calls = [c for c, _, f in events[made + 1:index] if f == fd]
        flushed = [i for i, c in enumerate(calls) if c in ("fsync", "fdatasync")]
        if not flushed or "close" not in calls or calls.index("close") < flushed[0]:
            raise Failure("%s took the name %s after %s, not after a flush and the close"
                          % (names[0], names[1], calls))
        placed.add(os.path.basename(names[1]))
    expect("the files put in place from temporary files", sorted(placed),
           ["dump.json", "rec.txt.state.json", "shot.png"])


# --- limits: the file-size limit and a full device ------------------------------------------------

def many_clicks(count):
    return BATTLE + "".join("click %d %d\nkey +\nwait 40\n" % (20 + i % 600, 20 + i % 440) for i in range(count))


def check_limits(program, work):
    try:
        resource.setrlimit(resource.RLIMIT_FSIZE, resource.getrlimit(resource.RLIMIT_FSIZE))
    except (ValueError, OSError):
        raise Skip("the file-size limit cannot be set here")
    # A screenshot or state dump past the limit: the old file stays, no part of the new one.
    for action, name, what in [("screenshot", "shot.png", "screenshot"), ("state", "state.json", "state dump")]:
        write(os.path.join(work, name), "the old file")
        write(os.path.join(work, "script.txt"), BATTLE + "%s %s\n" % (action, name))
        before = files(work)
        status, stderr = run(program, ["--headless", "--script", "script.txt"], work, file_size=4096)
        expect("%s past the file-size limit: exit status" % action, status, 1)
        expect_one_line(stderr, "quadrake: %s: cannot write the %s: File too large" % (name, what))
        expect("%s past the file-size limit: the old file" % action, read(os.path.join(work, name)), b"the old file")
        expect("%s past the file-size limit: the files after" % action, files(work), before)
        os.remove(os.path.join(work, name))

    # The recording past the limit: told, the game goes on to its end, the recording ends on a
    # whole line and replays as far as it goes; no final state for it.
    write(os.path.join(work, "clicks.txt"), many_clicks(150))
    status, stderr = run(program, ["--headless", "--script", "clicks.txt", "--record", "full.txt"], work)
    expect("the whole recording: exit status", (status, stderr), (0, ""))
    status, stderr = run(program, ["--headless", "--script", "clicks.txt", "--record", "cut.txt"], work,
                         file_size=2048)
    expect("the recording past the file-size limit: exit status", status, 1)
    expect_one_line(stderr, "quadrake: cut.txt: cannot write the recording: File too large")
    cut = read(os.path.join(work, "cut.txt"))
    full = read(os.path.join(work, "full.txt"))
    if not cut.endswith(b"\n") or len(cut) > 2048:
        raise Failure("the cut recording does not end on a whole line within the limit: %r" % cut[-40:])
    cut_lines, full_lines = cut.splitlines(), full.splitlines()
    if len(cut_lines) < 10 or cut_lines[1:] != full_lines[1:len(cut_lines)]:
        raise Failure("the cut recording is not the beginning of the whole one")
    if os.path.exists(os.path.join(work, "cut.txt.state.json")):
        raise Failure("a final state was written for a recording that stopped short")
    status, stderr = run(program, replay_command(program, os.path.join(work, "cut.txt"))[1:-1] +
                         ["cut.txt", "--record", "recut.txt"], work)
    expect("the cut recording's replay: exit status", (status, stderr), (0, ""))
    recut_lines = read(os.path.join(work, "recut.txt")).splitlines()
    if recut_lines[1:len(cut_lines)] != cut_lines[1:]:
        raise Failure("the cut recording's replay gives the game other input")

    # The final state past the limit: told, and no part of it left.
    write(os.path.join(work, "short.txt"), "wait 100\n")
    status, stderr = run(program, ["--headless", "--script", "short.txt", "--record", "short_rec.txt"], work,
                         file_size=8192)
    expect("the final state past the file-size limit: exit status", status, 1)
    expect_one_line(stderr, "quadrake: short_rec.txt.state.json: cannot write the final state: File too large")
    if any(name.startswith("short_rec.txt.") or name.startswith(".") for name in files(work)):
        raise Failure("part of the final state was left: %s" % files(work))

    # Only the device itself: anything else there would be replaced by the screenshot.
    if not stat.S_ISCHR(os.stat("/dev/full").st_mode if os.path.exists("/dev/full") else 0):
        raise Skip("no /dev/full device here (the file-size limit cases passed)")
    write(os.path.join(work, "full_shot.txt"), "screenshot /dev/full\n")
    status, stderr = run(program, ["--headless", "--script", "full_shot.txt"], work)
    expect("a screenshot onto /dev/full: exit status", status, 1)
    expect_one_line(stderr, "quadrake: /dev/full: cannot write the screenshot: No space left on device")
    status, stderr = run(program, ["--headless", "--script", "short.txt", "--record", "/dev/full"], work)
    expect("a recording onto /dev/full: exit status", status, 1)
    expect_one_line(stderr, "quadrake: /dev/full: cannot write the recording: No space left on device")


# --- names: control characters in file names -----------------------------------------------------

def check_names(program, work):
    write(os.path.join(work, "short.txt"), "wait 100\n")
    # A recording's name with a newline: the first line stays one comment, its replay runs no
    # line of the name, and the shell reads the name back from it.
    name = "game\nscreenshot injected.png\n"
    status, stderr = run(program, ["--headless", "--script", "short.txt", "--record", name], work)
    expect("a recording named with newlines: exit status", (status, stderr), (0, ""))
    with open(os.path.join(work, name), "rb") as file:
        header = file.readline().decode()
    command = header.split(": replay with quadrake ", 1)[1].rstrip("\n")
    echoed = subprocess.run(["bash", "-c", 'eval "set -- $1"; printf %s "${@: -1}"', "bash", command],
                            capture_output=True, text=True).stdout
    expect("the file name the shell reads from the first line", echoed, name)
    status, stderr = run(program, ["--headless", "--seed", "43200", "--script", name], work)
    expect("the replay of the recording named with newlines", (status, stderr), (0, ""))
    if os.path.exists(os.path.join(work, "injected.png")):
        raise Failure("the replay ran a line of the recording's name")

    # Messages show file names with control characters as one printable line.
    for args, part in [(["--headless", "--script", "missing\x1b[2J\n.txt"], "'missing\\x1B[2J\\x0A.txt'"),
                       (["--headless", "--script", "short.txt", "--record", "no_dir/\x1b]0;x\x07"],
                        "'no_dir/\\x1B]0;x\\x07': cannot write the recording"),
                       (["--bogus\x1b[31m"], "--bogus\\x1B[31m")]:
        status, stderr = run(program, args, work)
        if status not in (1, 2):
            raise Failure("%r: exit status %d" % (args, status))
        first = stderr.split("\n")[0] + "\n"
        expect_one_line(first, part)


# --- pace: pauses a recording cannot hold ---------------------------------------------------------

def check_pace(program, work):
    write(os.path.join(work, "battle.txt"), BATTLE)
    status, stderr = run(program, ["--headless", "--script", "battle.txt", "--pace", "1e13",
                                   "--record", "slow.txt"], work)
    expect("--pace 1e13 --record: exit status", status, 2)
    if "--pace" not in stderr.split("\n")[0] or os.path.exists(os.path.join(work, "slow.txt")):
        raise Failure("--pace 1e13 --record was not refused before the game: %r" % stderr)
    status, stderr = run(program, ["--headless", "--script", "battle.txt", "--pace", "1000",
                                   "--record", "slowest.txt"], work)
    expect("--pace 1000 --record: exit status", (status, stderr), (0, ""))
    status, stderr = run(program, replay_command(program, os.path.join(work, "slowest.txt"))[1:] +
                         ["--record", "again.txt"], work)
    expect("the replay at pace 1000: exit status", (status, stderr), (0, ""))
    expect("the replay's final state at pace 1000", json.loads(read(os.path.join(work, "again.txt.state.json"))),
           json.loads(read(os.path.join(work, "slowest.txt.state.json"))))


# --- signals: the game ended at a random moment ---------------------------------------------------

def random_script(rng):
    """A battle and then a long time of random input, several seconds of the program's time."""
    lines = BATTLE.splitlines()
    for _ in range(400):
        lines.append("wait %d" % rng.randint(1, 1000000))
        pick = rng.random()
        if pick < 0.4:
            lines.append("click %d %d" % (rng.randint(0, 639), rng.randint(0, 479)))
        elif pick < 0.7:
            lines.append("key %s" % rng.choice(["+", "-", "t", "enter", "esc", "space"]))
        else:
            lines.append("mouse %d %d" % (rng.randint(0, 639), rng.randint(0, 479)))
    return "\n".join(lines) + "\nwait 400000000\n"


def check_signals(program, work):
    check_fifo_script(program, work)
    rng = random.Random(int(os.environ.get("QUADRAKE_SIGNAL_SEED", "11")))
    for round_number in range(9):
        sig = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP][round_number % 3]
        folder = os.path.join(work, "round%d" % round_number)
        os.mkdir(folder)
        write(os.path.join(folder, "script.txt"), random_script(rng))
        process = subprocess.Popen([program, "--headless", "--script", "script.txt", "--record", "r.txt"],
                                   cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        recording = os.path.join(folder, "r.txt")
        deadline = time.monotonic() + TIMEOUT
        while not (os.path.exists(recording) and os.path.getsize(recording) > 0):
            if time.monotonic() > deadline or process.poll() is not None:
                raise Failure("the recording did not begin")
            time.sleep(0.005)
        time.sleep(rng.uniform(0, 1.5))
        process.send_signal(sig)
        try:
            status = process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            process.kill()
            raise Failure("%s did not end the game" % sig.name) from None
        stderr = process.stderr.read().decode()
        expect("%s: exit status and messages" % sig.name, (status, stderr), (0, ""))
        status, stderr = run(program, replay_command(program, recording)[1:] + ["--record", "again.txt"], folder)
        expect("the replay of the run ended by %s" % sig.name, (status, stderr), (0, ""))
        played = json.loads(read(recording + ".state.json"))
        replayed = json.loads(read(os.path.join(folder, "again.txt.state.json")))
        if played != replayed:
            raise Failure("round %d, %s: the replay ends in another state (%s differ)"
                          % (round_number, sig.name, sorted(k for k in played if played[k] != replayed.get(k))))
        if read(recording).splitlines()[1:] != read(os.path.join(folder, "again.txt")).splitlines()[1:]:
            raise Failure("round %d, %s: recording the replay gives other input" % (round_number, sig.name))


def check_fifo_script(program, work):
    """SIGTERM while the game waits for a FIFO script's writer: the program was ended, told so."""
    fifo = os.path.join(work, "waiting.fifo")
    os.mkfifo(fifo)
    process = subprocess.Popen([program, "--headless", "--script", "waiting.fifo"], cwd=work,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    deadline = time.monotonic() + TIMEOUT
    # Its signals taken (SIGTERM's bit in SigCgt) and asleep: waiting in the FIFO's open.
    while True:
        with open("/proc/%d/status" % process.pid) as status:
            fields = dict(line.split(":", 1) for line in status if ":" in line)
        if int(fields["SigCgt"], 16) >> (signal.SIGTERM - 1) & 1 and fields["State"].split()[0] == "S":
            break
        if time.monotonic() > deadline or process.poll() is not None:
            raise Failure("the game did not wait for the FIFO's writer")
        time.sleep(0.005)
    process.send_signal(signal.SIGTERM)
    status = process.wait(timeout=TIMEOUT)
    expect("SIGTERM while waiting for a FIFO script: exit status", status, 1)
    expect_one_line(process.stderr.read().decode(),
                    "quadrake: ended by a signal while waiting to read the script waiting.fifo")


GROUPS = {"record": check_record, "limits": check_limits, "names": check_names, "pace": check_pace,
          "signals": check_signals, "sound": check_sound, "order": check_order}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in GROUPS:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    try:
        with tempfile.TemporaryDirectory(prefix="quadrake-files-") as work:
            GROUPS[sys.argv[2]](program, work)
    except Skip as skip:
        print("SKIP: %s" % skip)
        return SKIPPED
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    print("OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
