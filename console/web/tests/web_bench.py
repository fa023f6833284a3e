#!/usr/bin/python3
"""Figures of the web page (docs/benchmarks.md): its download (gzip -9 of every file the page
loads), the time from navigation to its first picture from a server on this machine (a new
browser with its cache off, each load), and the CPU the page takes while the quiz waits for a
key: at its first screen, whose picture blinks, and at a turn board, which stands still. Run
after scripts/web.sh --build:
    console/web/tests/web_bench.py [--loads N] [--idle SECONDS]"""

import argparse
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import web_test  # noqa: E402

PAGE_FILES = ("index.html", "geoquiz.js", "title.js", "title.wasm", "title.data", "quiz.js", "quiz.wasm",
              "quiz.data")


def download_size(folder):
    raw = packed = 0
    for name in PAGE_FILES:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
    return raw, packed


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def descendants(pid):
    children = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            continue
        if parent == pid:
            children.append(int(entry))
            children += descendants(int(entry))
    return children


def renderers(pid):
    found = []
    for child in descendants(pid):
        try:
            with open("/proc/%d/cmdline" % child, "rb") as f:
                if b"--type=renderer" in f.read():
                    found.append(child)
        except OSError:
            pass
    return found


def idle_cpu(page, seconds):
    """Share of one core taken by the page's renderer, and by the whole browser, over `seconds`."""
    processes = [page.process.pid] + descendants(page.process.pid)
    pages = renderers(page.process.pid)

    def sample(pids):
        total = 0.0
        for pid in pids:
            try:
                total += cpu_seconds(pid)
            except OSError:
                pass
        return total

    start, start_page, t0 = sample(processes), sample(pages), time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - t0
    return (sample(pages) - start_page) / elapsed, (sample(processes) - start) / elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--idle", type=float, default=20)
    args = parser.parse_args()
    raw, packed = download_size(web_test.WEB_DIR)
    print("download: %d bytes compressed (gzip -9), %d raw" % (packed, raw))
    server, url = web_test.serve(web_test.WEB_DIR)
    try:
        firsts = []
        for _ in range(args.loads):
            with browser.Browser() as page:
                page.call("Network.enable")
                page.call("Network.setCacheDisabled", cacheDisabled=True)
                page.navigate(url)
                firsts.append(page.wait_for("typeof geoquiz !== 'undefined' && geoquiz.state().firstPicture", 60))
        print("first picture: median %.0f ms from navigation (min %.0f, max %.0f, %d loads)"
              % (statistics.median(firsts), min(firsts), max(firsts), len(firsts)))
        with browser.Browser() as page:
            page.navigate("about:blank")
            time.sleep(2)
            blank_page, blank_all = idle_cpu(page, args.idle)
            page.navigate(url + "?trace")
            page.wait_for("typeof geoquiz !== 'undefined' && geoquiz.state().program === 'quiz'", 120)
            time.sleep(3)  # the player count screen, waiting for its key
            blinking = idle_cpu(page, args.idle)
            for code, key in (("Digit1", "1"), ("KeyA", "A"), ("KeyN", "n"), ("KeyN", "n"), ("Enter", "\r"),
                              ("Digit6", "6"), ("Digit1", "1"), ("Digit1", "1")):
                page.key(code, key, key, 8 if key == "A" else 0, ord(key.upper()))
                time.sleep(0.5)
            page.wait_for("geoquiz.trace().includes('Press Escape to exit.')", 120, "the first turn board")
            time.sleep(3)
            still = idle_cpu(page, args.idle)
        print("a blank page: %.1f %% of a core in its process, %.1f %% for the whole browser"
              % (100 * blank_page, 100 * blank_all))
        for what, (in_page, in_all) in (("the player count screen (blinking)", blinking),
                                        ("a turn board (still)", still)):
            print("idle CPU at %s: %.1f %% of a core in the page's process, %.1f %% for the whole browser, over "
                  "%.0f s" % (what, 100 * in_page, 100 * in_all, args.idle))
    finally:
        server.shutdown()


if __name__ == "__main__":
    main()
