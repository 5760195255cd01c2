#!/usr/bin/env python3
"""quadrake-server as an operator meets it, on the loopback address: --help and --version; one
clear line and status 1 when the port is taken, the rooms' folder is none, or the certificate or
its key is bad; wss:// with a good certificate (a WebSocket handshake over TLS answered); SIGTERM
and SIGINT end it with status 0 and its closing line.

    server_program_test.py SERVER
"""

import os
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile

TIMEOUT = 20


def run(server, *args):
    done = subprocess.run([server, *args], capture_output=True, text=True, timeout=TIMEOUT)
    return done.returncode, done.stdout, done.stderr


def expect(holds, what):
    if not holds:
        raise AssertionError(what)


def start(server, *args):
    """The server started; its process and the port of its first line."""
    process = subprocess.Popen([server, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    line = process.stdout.readline()
    if not line.startswith("quadrake-server: listening on "):
        process.kill()
        raise AssertionError(f"first line {line!r}, {process.communicate(timeout=TIMEOUT)[1]}")
    port = int(line.split("//", 1)[1].split(",", 1)[0].rsplit(":", 1)[1])
    return process, port


def stop(process, sig):
    process.send_signal(sig)
    out, err = process.communicate(timeout=TIMEOUT)
    expect(process.returncode == 0, f"status {process.returncode} after {sig}: {err}")
    expect("quadrake-server: stopped, " in out, f"no closing line after {sig}: {out!r}")


def upgrade(port, wrap):
    """The status line the server answers a WebSocket handshake with."""
    with socket.create_connection(("127.0.0.1", port), timeout=TIMEOUT) as raw:
        conn = wrap(raw)
        conn.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     b"Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n")
        answer = b""
        while b"\r\n" not in answer and len(answer) < 4096:
            chunk = conn.recv(4096)
            if not chunk:
                break
            answer += chunk
        return answer.split(b"\r\n", 1)[0].decode()


def main():
    server = sys.argv[1]
    work = tempfile.mkdtemp(prefix="quadrake-server-test-")
    try:
        rooms = os.path.join(work, "rooms")
        os.mkdir(rooms)

        status, out, _ = run(server, "--help")
        expect(status == 0 and "--listen" in out and "--rooms" in out and "--cert" in out, f"--help: {out}")
        status, out, _ = run(server, "--version")
        expect(status == 0 and out.startswith("quadrake-server "), f"--version: {out}")
        status, _, err = run(server, "--rooms", rooms)
        expect(status == 2 and "--listen" in err, f"no --listen: {status} {err}")
        status, _, err = run(server, "--listen", "127.0.0.1", "--rooms", rooms)
        expect(status == 2 and err.startswith("quadrake-server: --listen: not HOST:PORT"), f"no port: {err}")

        faults = []
        taken = socket.socket()
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        port = taken.getsockname()[1]
        faults.append((["--listen", f"127.0.0.1:{port}", "--rooms", rooms],
                       f"quadrake-server: 127.0.0.1:{port}: Address already in use\n"))
        not_folder = os.path.join(work, "file")
        open(not_folder, "w").close()
        for dir in (not_folder, os.path.join(work, "missing")):
            faults.append((["--listen", "127.0.0.1:0", "--rooms", dir],
                           f"quadrake-server: --rooms {dir}: not a folder\n"))
        cert = os.path.join(work, "cert.pem")
        key = os.path.join(work, "key.pem")
        other_key = os.path.join(work, "other.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "1", "-subj", "/CN=127.0.0.1"], check=True, capture_output=True, timeout=60)
        subprocess.run(["openssl", "genrsa", "-out", other_key, "2048"], check=True, capture_output=True, timeout=60)
        faults.append((["--listen", "127.0.0.1:0", "--rooms", rooms, "--cert", key, "--key", key],
                       f"quadrake-server: --cert {key}: not a certificate chain"))
        faults.append((["--listen", "127.0.0.1:0", "--rooms", rooms, "--cert", cert, "--key", cert],
                       f"quadrake-server: --key {cert}: not the certificate's private key"))
        faults.append((["--listen", "127.0.0.1:0", "--rooms", rooms, "--cert", cert, "--key", other_key],
                       f"quadrake-server: --key {other_key}: not the certificate's private key (key values mismatch)"))
        for args, line in faults:
            status, out, err = run(server, *args)
            expect(status == 1 and err.startswith(line) and err.count("\n") == 1,
                   f"{args}: status {status}, said {err!r}, not {line!r}")
        taken.close()

        process, port = start(server, "--listen", "127.0.0.1:0", "--rooms", rooms)
        expect(upgrade(port, lambda raw: raw) == "HTTP/1.1 101 Switching Protocols", "ws:// handshake")
        stop(process, signal.SIGTERM)

        process, port = start(server, "--listen", "127.0.0.1:0", "--rooms", rooms, "--cert", cert, "--key", key)
        context = ssl.create_default_context(cafile=cert)
        context.check_hostname = False
        answer = upgrade(port, lambda raw: context.wrap_socket(raw))
        expect(answer == "HTTP/1.1 101 Switching Protocols", f"wss:// handshake: {answer!r}")
        stop(process, signal.SIGINT)
    finally:
        shutil.rmtree(work)
    print("quadrake-server: command line, faults, ws://, wss:// and signals as expected")


if __name__ == "__main__":
    main()
