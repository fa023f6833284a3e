#!/usr/bin/python3
"""The web page in a headless browser: its canvas shows what the headless console shows after
the same keys, the window's keys arrive as the same key texts, the keys a screen reads can be
tapped and a name typed on a device keyboard, a whole game runs from the title to the closing
screen, and the speaker's synthesis sounds at the pitch asked for.

Run by scripts/test.sh after scripts/web.sh --build. WEB_DIR is the built page (build/web),
PROGRAM_DIR the native programs (build/bin), DATA_DIR the shipped data (data)."""

import base64
import functools
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zlib

sys.dont_write_bytecode = True  # nothing left beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
WEB_DIR = os.path.abspath(os.environ.get("WEB_DIR", os.path.join(ROOT, "build", "web")))
PROGRAM_DIR = os.path.abspath(os.environ.get("PROGRAM_DIR", os.path.join(ROOT, "build", "bin")))
DATA_DIR = os.path.abspath(os.environ.get("DATA_DIR", os.path.join(ROOT, "data")))
QUIZ_FILES = ("POINTER", "CITY", "names.pic", "quiz.pic")
# Generous: the tests run on a loaded machine, and a whole game takes a minute of real time.
TIMEOUT = 120


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def read_png(path):
    """Width, height and RGB bytes of an 8-bit RGB PNG without interlace."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 2), "not 8-bit RGB: " + path
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - 3] if i >= 3 else 0
            up = previous[i]
            corner = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(row))
        previous = row
    return width, height, b"".join(rows)


def headless_snapshot(keys):
    """The headless quiz's screen after the keys, and a few seconds for its texts to be typed."""
    folder = tempfile.mkdtemp(prefix="pc-web-test-")
    try:
        for name in QUIZ_FILES:
            os.symlink(os.path.join(DATA_DIR, name), os.path.join(folder, name))
        with open(os.path.join(folder, "keys"), "w") as f:
            f.write(keys + "<wait:8><snap:shot>")
        env = dict(os.environ, PC_CONSOLE="headless", PC_KEYS="keys", PC_SNAPDIR="snaps", PC_IDLE_LIMIT="1")
        subprocess.run([os.path.join(PROGRAM_DIR, "quiz")], cwd=folder, env=env, timeout=TIMEOUT,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return read_png(os.path.join(folder, "snaps", "shot.png"))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


# The canvas's colour at the centre of every native pixel, where the enlargement does not blend,
# in the 4:3 picture centred on the canvas.
CANVAS_SAMPLES = """(() => {
  const canvas = document.getElementById("screen");
  const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
  let w = canvas.width, h = canvas.height;
  if (w * 3 > h * 4) w = Math.floor(h * 4 / 3); else h = Math.floor(w * 3 / 4);
  const left = Math.floor((canvas.width - w) / 2), top = Math.floor((canvas.height - h) / 2);
  const out = [];
  for (let y = 0; y < %(height)d; ++y) {
    const cy = top + Math.floor((y + 0.5) * h / %(height)d);
    let row = "";
    for (let x = 0; x < %(width)d; ++x) {
      const at = (cy * canvas.width + left + Math.floor((x + 0.5) * w / %(width)d)) * 4;
      row += String.fromCharCode(pixels[at], pixels[at + 1], pixels[at + 2]);
    }
    out.push(row);
  }
  return btoa(out.join(""));
})()"""

# Key presses as a keyboard gives them, and the key texts the program must read for them.
NUL = "\x00"
KEYS = [
    # (code, key, text, modifiers (1 Alt, 2 Ctrl, 8 Shift), key code, key text read)
    ("F1", "F1", None, 0, 112, NUL + "\x3b"),
    ("F10", "F10", None, 8, 121, NUL + "\x5d"),
    ("F3", "F3", None, 2, 114, NUL + "\x60"),
    ("F5", "F5", None, 1, 116, NUL + "\x6c"),
    ("ArrowUp", "ArrowUp", None, 0, 38, NUL + "\x48"),
    ("ArrowDown", "ArrowDown", None, 0, 40, NUL + "\x50"),
    ("ArrowLeft", "ArrowLeft", None, 0, 37, NUL + "\x4b"),
    ("ArrowRight", "ArrowRight", None, 0, 39, NUL + "\x4d"),
    ("Home", "Home", None, 0, 36, NUL + "\x47"),
    ("End", "End", None, 2, 35, NUL + "\x75"),
    ("PageUp", "PageUp", None, 0, 33, NUL + "\x49"),
    ("PageDown", "PageDown", None, 0, 34, NUL + "\x51"),
    ("Insert", "Insert", None, 0, 45, NUL + "\x52"),
    ("Delete", "Delete", None, 0, 46, NUL + "\x53"),
    ("Backspace", "Backspace", None, 0, 8, "\x08"),
    ("Tab", "Tab", None, 0, 9, "\t"),
    ("Tab", "Tab", None, 8, 9, NUL + "\x0f"),
    ("KeyM", "m", None, 1, 77, NUL + "\x32"),
    ("KeyQ", "q", None, 2, 81, "\x11"),
    ("KeyA", "a", "a", 0, 65, "a"),
    ("KeyB", "B", "B", 8, 66, "B"),
    # é where a Swiss layout has it (on the top row a French layout's é gives its digit, 2);
    # code page 437 0x82
    ("Semicolon", "\u00e9", "\u00e9", 0, 186, "\u00e9"),
    ("Escape", "Escape", None, 0, 27, "\x1b"),
    ("Enter", "Enter", "\r", 0, 13, "\r"),
]


def trace_events(text):
    return [json.loads(line) for line in text.splitlines() if line.strip()]


def screen_rows(events):
    """The rows of text the prints left since the last clear or mode switch."""
    rows = [[" "] * 80 for _ in range(25)]
    for e in events:
        if e["op"] in ("clear", "mode"):
            rows = [[" "] * 80 for _ in range(25)]
        elif e["op"] == "print":
            r, c = e["row"] - 1, e["col"] - 1
            for ch in e["text"]:
                if 0 <= r < 25 and 0 <= c < 80:
                    rows[r][c] = ch
                c += 1
    return ["".join(r).rstrip() for r in rows]


class WebPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(os.path.join(WEB_DIR, "quiz.wasm")):
            raise unittest.SkipTest("no web page in %s: scripts/web.sh --build makes it" % WEB_DIR)
        cls.server, cls.url = serve(WEB_DIR)

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()

    def open_page(self, query="trace", **options):
        page = browser.Browser(**options)
        self.addCleanup(page.close)
        page.navigate(self.url + "?" + query)
        page.wait_for("typeof geoquiz !== 'undefined'", TIMEOUT, "the page's script")
        return page

    def wait_for_quiz(self, page):
        page.wait_for("geoquiz.state().program === 'quiz'", TIMEOUT, "the quiz to take over from the title")

    def type(self, page, text):
        for ch in text:
            if ch == "\r":
                page.key("Enter", "Enter", "\r", 0, 13)
            else:
                code = "Digit" + ch if ch.isdigit() else "Key" + ch.upper()
                page.key(code, ch, ch, 8 if ch.isupper() else 0, ord(ch.upper()))

    def trace(self, page):
        return trace_events(page.evaluate("geoquiz.trace()"))

    def wait_for_trace(self, page, condition, what):
        deadline = time.monotonic() + TIMEOUT
        while True:
            events = self.trace(page)
            if condition(events):
                return events
            if time.monotonic() > deadline:
                self.fail("timed out waiting for %s; the screen shows:\n%s" % (what, "\n".join(screen_rows(events))))
            time.sleep(0.1)

    def test_canvas_shows_the_headless_screen_after_the_same_keys(self):
        page = self.open_page()
        self.wait_for_quiz(page)
        typed = ""
        for keys, script in (("1Ann\r", "1Ann<Enter>"), ("6", "6")):
            self.type(page, keys)
            typed += script
            width, height, expected = headless_snapshot(typed)
            samples = CANVAS_SAMPLES % {"width": width, "height": height}
            deadline = time.monotonic() + TIMEOUT
            while True:
                shown = base64.b64decode(page.evaluate(samples))
                if shown == expected:
                    break
                if time.monotonic() > deadline:
                    wrong = sum(1 for i in range(0, len(expected), 3) if shown[i:i + 3] != expected[i:i + 3])
                    self.fail("after %s the canvas differs from the headless screen in %d of %d pixels"
                              % (typed, wrong, width * height))
                time.sleep(0.2)
        canvas = page.evaluate("[document.getElementById('screen').width, document.getElementById('screen').height]")
        self.assertGreater(canvas[0] * canvas[1], 320 * 200 * 4, "the canvas enlarges the picture")

    def test_keys_of_the_window_arrive_as_the_same_key_texts(self):
        page = self.open_page()
        self.wait_for_quiz(page)
        # The player count screen (the picture names.pic) reads every key and waits for 1 to 4.
        self.wait_for_trace(page, lambda events: any(e.get("file") == "names.pic" for e in events),
                            "the player count screen")
        for code, key, text, modifiers, key_code, _ in KEYS:
            page.key(code, key, text, modifiers, key_code)
        events = self.wait_for_trace(page, lambda events: sum(e["op"] == "key" for e in events) >= len(KEYS),
                                     "%d keys" % len(KEYS))
        read = [e["key"] for e in events if e["op"] == "key"]
        self.assertEqual(read, [k[5] for k in KEYS])

    def test_touch_buttons_and_the_device_keyboard_play_the_setup(self):
        page = self.open_page("trace&touch", touch=True)
        self.wait_for_quiz(page)
        offered = "[...document.querySelectorAll('#keys button')].map((b) => b.textContent).join(' ')"
        self.assertEqual(page.wait_for(offered + " === '1 2 3 4' && " + offered, TIMEOUT,
                                       "the player count keys"), "1 2 3 4")
        self.tap_button(page, "1")
        page.wait_for("document.activeElement.id === 'typing'", TIMEOUT, "name entry to ask for the keyboard")
        page.call("Input.insertText", text="Ann")  # as the device keyboard types it
        self.tap_button(page, "Enter")
        events = self.wait_for_trace(page, lambda events: sum(e["op"] == "key" for e in events) >= 5, "5 keys")
        self.assertEqual([e["key"] for e in events if e["op"] == "key"], ["1", "A", "n", "n", "\r"])

    def tap_button(self, page, key):
        where = page.wait_for(
            "(() => { const b = document.querySelector('#keys button[data-key=\"%s\"]');"
            " if (!b || b.offsetParent === null) return null; const r = b.getBoundingClientRect();"
            " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % key, TIMEOUT, "the button " + key)
        page.tap(*where)

    def test_whole_game_from_the_title_to_the_closing_screen(self):
        page = self.open_page()
        page.wait_for("geoquiz.state().program === 'title'", TIMEOUT, "the title")
        # Typed during the title, read by the quiz: one player.
        self.type(page, "1")
        self.wait_for_quiz(page)
        self.wait_for_trace(page, lambda events: any(e["op"] == "key" and e["key"] == "1" for e in events),
                            "the quiz to read the key typed during the title")
        self.type(page, "Ann\r61")  # very very fast answers, five questions
        self.wait_for_trace(page, lambda events: any(e["op"] == "picture" for e in events), "the topic menu")
        self.type(page, "1")  # capitals
        for board in range(1, 6):
            self.wait_for_trace(page, lambda events: "Ann's turn" in "\n".join(screen_rows(events)),
                                "turn board %d" % board)
            self.type(page, "k")
            self.wait_for_trace(page, lambda events, n=board: sum(e.get("key") == "k" for e in events) == n,
                                "the quiz to read the key at board %d" % board)
        # The results page waits for a key; the questions do not (their time runs out).
        deadline = time.monotonic() + TIMEOUT
        while page.evaluate("geoquiz.state().exitStatus") is None:
            self.assertLess(time.monotonic(), deadline, "the game did not end")
            if "turn" not in "\n".join(screen_rows(self.trace(page))):
                self.type(page, "x")
            time.sleep(1)
        self.assertEqual(page.evaluate("geoquiz.state().exitStatus"), 0)
        events = self.trace(page)
        self.assertEqual(events[-1]["op"], "exit")
        self.assertEqual(events[-1]["status"], 0)
        self.assertIn("May the quiz be with you.", "\n".join(screen_rows(events)))

    def test_speaker_sounds_a_440_hz_tone_at_440_hz(self):
        page = self.open_page()
        page.wait_for("geoquiz.state().program", TIMEOUT, "a program")
        rate = 48000
        samples = page.evaluate("geoquiz.renderTone(440, 1.0, %d)" % rate, await_promise=True)
        self.assertEqual(len(samples), rate)
        # Rising zero crossings in the middle half, clear of the filters' settling.
        middle = samples[rate // 4:3 * rate // 4]
        crossings = [i for i in range(1, len(middle)) if middle[i - 1] < 0 <= middle[i]]
        self.assertGreater(len(crossings), 10, "no tone")
        hz = (len(crossings) - 1) * rate / (crossings[-1] - crossings[0])
        self.assertAlmostEqual(hz, 440, delta=2)
        self.assertGreater(max(middle), 0.1, "the tone is heard")


if __name__ == "__main__":
    unittest.main(verbosity=2)
