"""A small client of the DevTools protocol: the system's Chromium, headless, in a new empty
profile, driven over a websocket (python3-websocket). Nothing is downloaded."""

import json
import os
import shutil
import signal
import subprocess
import tempfile
import time

import websocket


class BrowserError(Exception):
    pass


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise BrowserError("no Chromium found: scripts/deps.sh web installs it")


class Browser:
    """One headless browser with one page."""

    def __init__(self, width=960, height=760, touch=False, timeout=60):
        self.profile = tempfile.mkdtemp(prefix="pc-browser-")
        args = [
            find_chromium(), "--headless=new", "--remote-debugging-port=0",
            "--user-data-dir=" + self.profile, "--no-first-run", "--no-default-browser-check",
            "--disable-gpu", "--mute-audio", "--autoplay-policy=no-user-gesture-required",
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows", "--disable-extensions",
            "--window-size=%d,%d" % (width, height), "about:blank",
        ]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        # In a process group of its own, so that closing ends its helper processes too.
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        self.next_id = 0
        self.events = []
        try:
            self.socket = websocket.create_connection(self._page_socket(timeout), timeout=timeout)
            self.call("Page.enable")
            self.call("Runtime.enable")
            if touch:
                self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
                self.call("Emulation.setEmitTouchEventsForMouse", enabled=True, configuration="mobile")
        except Exception:
            self.close()
            raise

    def _page_socket(self, timeout):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise BrowserError("Chromium ended at once (status %d)" % self.process.returncode)
            try:
                with open(port_file) as f:
                    port, path = f.read().split()
                port = int(port)
                browser_socket = websocket.create_connection("ws://127.0.0.1:%d%s" % (port, path),
                                                             timeout=timeout)
                break
            except (OSError, ValueError):
                time.sleep(0.05)  # not written yet, or written in part
        else:
            raise BrowserError("Chromium did not open its DevTools port")
        # The page that the browser opened with.
        browser_socket.send(json.dumps({"id": 1, "method": "Target.getTargets"}))
        while True:
            message = json.loads(browser_socket.recv())
            if message.get("id") == 1:
                break
        browser_socket.close()
        for target in message["result"]["targetInfos"]:
            if target["type"] == "page":
                return "ws://127.0.0.1:%d/devtools/page/%s" % (port, target["targetId"])
        raise BrowserError("Chromium has no page")

    def call(self, method, **params):
        self.next_id += 1
        wanted = self.next_id
        self.socket.send(json.dumps({"id": wanted, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == wanted:
                if "error" in message:
                    raise BrowserError("%s: %s" % (method, message["error"].get("message")))
                return message.get("result", {})
            self.events.append(message)

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise BrowserError("in the page: %s" % text)
        return result["result"].get("value")

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def wait_for(self, expression, timeout=120, what=None):
        """Waits until the expression is true in the page; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except BrowserError:
                value = None  # the page is still loading
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError("timed out waiting for %s" % (what or expression))
            time.sleep(0.05)

    def key(self, code, key, text=None, modifiers=0, key_code=0):
        """A key press as a keyboard gives it: down (with its text) and up."""
        down = dict(type="keyDown" if text else "rawKeyDown", code=code, key=key, modifiers=modifiers,
                    windowsVirtualKeyCode=key_code)
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", code=code, key=key, modifiers=modifiers,
                  windowsVirtualKeyCode=key_code)

    def tap(self, x, y):
        for kind in ("touchStart", "touchEnd"):
            points = [dict(x=x, y=y)] if kind == "touchStart" else []
            self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def close(self):
        try:
            if getattr(self, "socket", None):
                self.socket.close()
        finally:
            self._end_processes()
            # A helper that was still writing may have put files back: remove until it stays gone.
            for _ in range(50):
                shutil.rmtree(self.profile, ignore_errors=True)
                if not os.path.exists(self.profile):
                    break
                time.sleep(0.1)

    def _end_processes(self):
        group = self.process.pid
        for sig, wait in ((signal.SIGTERM, 10), (signal.SIGKILL, 10)):
            try:
                os.killpg(group, sig)
            except ProcessLookupError:
                break
            try:
                self.process.wait(wait)
            except subprocess.TimeoutExpired:
                continue
            # The browser has ended; its helpers in the group get the same signal and a moment.
            deadline = time.monotonic() + wait
            while time.monotonic() < deadline:
                try:
                    os.killpg(group, 0)
                except ProcessLookupError:
                    return
                time.sleep(0.05)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
