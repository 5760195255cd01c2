"""Headless Chromium driven over the DevTools protocol (Debian's chromium and python3-websocket).

The mouse and the keys go through the browser's own input path (Input.dispatchMouseEvent and
Input.dispatchKeyEvent), so the page sees the same trusted pointer and key events as from a
person's hand.
"""

import base64
import json
import os
import pathlib
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket

CHROMIUM = "/usr/bin/chromium"

# The named keys the page is typed with, and their key codes.
NAMED_KEYS = {"F11": 122, "F12": 123, "Tab": 9, "Enter": 13, "Escape": 27}


class Chromium:
    """One headless browser with one page; Close() ends it and removes its profile."""

    def __init__(self, width=1024, height=800):
        self.profile = tempfile.mkdtemp(prefix="quadrake-chromium-")
        command = [CHROMIUM, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                   "--autoplay-policy=user-gesture-required",
                   f"--user-data-dir={self.profile}", "--remote-debugging-port=0",
                   f"--window-size={width},{height}", "about:blank"]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.events = []
        self.next_id = 0
        try:
            port = self._debugging_port()
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10) as answer:
                targets = json.load(answer)
            page = next(t for t in targets if t["type"] == "page")
            self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60,
                                                      suppress_origin=True)
        except Exception:
            self.Close()
            raise

    def _debugging_port(self):
        active = pathlib.Path(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if active.exists() and active.read_text().count("\n") >= 1:
                return int(active.read_text().split("\n")[0])
            if self.process.poll() is not None:
                raise RuntimeError(f"chromium ended with status {self.process.returncode}")
            time.sleep(0.05)
        raise RuntimeError("chromium did not open its debugging port")

    def Close(self):
        if getattr(self, "socket", None):
            self.socket.close()
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def Send(self, method, **params):
        """Sends one command and returns its result; events that come meanwhile are kept."""
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.events.append(message)

    def Evaluate(self, expression):
        """The value of a JavaScript expression in the page (awaited when it is a promise)."""
        result = self.Send("Runtime.evaluate", expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def WaitFor(self, expression, timeout=20):
        """Waits until the expression is true in the page."""
        deadline = time.monotonic() + timeout
        while not self.Evaluate(expression):
            if time.monotonic() > deadline:
                raise TimeoutError(f"the page never had {expression}")
            time.sleep(0.02)

    def Mouse(self, kind, x, y, button="none", buttons=0):
        self.Send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button, buttons=buttons,
                  clickCount=1 if kind != "mouseMoved" else 0)

    def Key(self, key):
        """Types one key: a character ("+", "t") or a named key ("F12")."""
        if key in NAMED_KEYS:
            code = NAMED_KEYS[key]
            common = {"key": key, "code": key, "windowsVirtualKeyCode": code}
            self.Send("Input.dispatchKeyEvent", type="rawKeyDown", **common)
            self.Send("Input.dispatchKeyEvent", type="keyUp", **common)
        else:
            self.Send("Input.dispatchKeyEvent", type="keyDown", key=key, text=key)
            self.Send("Input.dispatchKeyEvent", type="keyUp", key=key)

    def Touch(self, kind, points):
        """One touch event (touchStart, touchMove, touchEnd) with the fingers at the points."""
        self.Send("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)])

    def Device(self, width, height, scale, phone=False):
        """The page's viewport in CSS pixels, its device pixels per CSS pixel, and for a phone
        its touch screen."""
        self.Send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=phone)
        self.Send("Emulation.setTouchEmulationEnabled", enabled=phone, maxTouchPoints=1)

    def Screenshot(self, path):
        data = self.Send("Page.captureScreenshot", format="png")["data"]
        pathlib.Path(path).write_bytes(base64.b64decode(data))
