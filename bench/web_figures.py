"""The page's figures, measured in Debian's headless chromium on this
machine (--headless=new --disable-gpu, --no-sandbox as root, the flags of
tests/web/browser.py), the page served from 127.0.0.1:

  bytes     every response of a first start (page, script, module, data)
            as gzip -9 would send it, from the browser's own list of them
  title     navigation start to the title picture (the first drawing of the
            canvas with 1 000 lit pixels or more), in the page's own clock,
            each load in a fresh profile; median of 9
  idle      CPU of the browser and all its processes (the scheduler's
            count of each thread, /proc/PID/task/*/schedstat) over 20 s with
            the game at its main screen waiting for a key, against
            about:blank in another fresh browser of the same run
  latency   a key's event (its timeStamp) to the canvas drawn for it: the
            word list opened with C, a step Down, closed with Esc, 9 times;
            median
  taps      the same by a finger's taps on a phone's page (390 x 844 CSS
            pixels, 3 device pixels to one, touch): a tap's end (its
            pointerup, where the page presses) to the canvas drawn for it;
            Choose Word, the list's second row, its <Esc>=Cancel hint; and
            the time the browser took to hand each pointerup to the page
  search    the custom word search on 8-letter master words on the page's
            test hook (the runner's virtual clock), candidates a second: the
            search's keyboard polls (one a candidate) over the page's real
            time from its first poll to its last; median

  web_figures.py PAGE_DIR
"""

import gzip
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402



def browser_cpu_seconds(leader):
    """CPU of the browser and every process it started (the renderers, the
    zygotes and utilities, which leave its process group), in seconds."""
    parent, cpu = {}, {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parent[int(pid)] = int(fields[1])
        cpu[int(pid)] = task_ns(pid)
    total, family = 0, {leader}
    changed = True
    while changed:
        changed = False
        for pid, ppid in parent.items():
            if ppid in family and pid not in family:
                family.add(pid)
                changed = True
    for pid in family:
        total += cpu.get(pid, 0)
    return total / 1e9


def task_ns(pid):
    """The scheduler's own count of a process's CPU time, in ns, over its
    threads (finer than the clock ticks of /proc/PID/stat)."""
    total = 0
    try:
        tasks = os.listdir("/proc/%s/task" % pid)
    except OSError:
        return 0
    for task in tasks:
        try:
            with open("/proc/%s/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total


def first_start_bytes(server):
    chrome = browser.Browser()
    tab = chrome.tab
    try:
        tab.call("Network.enable")
        tab.navigate(server.url("index.html"))
        tab.wait_for("window.LX && Module.calledRun")
        time.sleep(0.5)
        urls = sorted({e["params"]["response"]["url"] for e in tab.events
                       if e.get("method") == "Network.responseReceived"})
    finally:
        chrome.close()
    sizes = {}
    for url in urls:
        path = os.path.join(server.folder, url.split("/", 3)[3].split("?")[0] or "index.html")
        if os.path.isfile(path):
            with open(path, "rb") as f:
                sizes[url.rsplit("/", 1)[1]] = len(gzip.compress(f.read(), 9))
    return sizes


TITLE_WATCH = """
window.addEventListener('DOMContentLoaded', () => {
  const watch = () => {
    if (!window.LX) return;
    LX.onPresent = (x, y, w, h) => {
      if (LX.title) return;
      const data = LX.context.getImageData(x, y, w, h).data;
      let lit = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] | data[i + 1] | data[i + 2]) lit++;
      if (lit >= 1000) LX.title = performance.now();
    };
  };
  watch();
});
"""


def watched(server, source):
    """A fresh browser on the page, the watching script run before the
    page's own."""
    chrome = browser.Browser()
    chrome.tab.call("Page.addScriptToEvaluateOnNewDocument", source=source)
    chrome.tab.navigate(server.url("index.html"))
    return chrome, chrome.tab


def title_ms(server):
    chrome, tab = watched(server, TITLE_WATCH)
    try:
        return tab.wait_for("window.LX && LX.title", seconds=20, step=0.01)
    finally:
        chrome.close()


LATENCY_WATCH = """
window.addEventListener('DOMContentLoaded', () => {
  LX.keyTimes = []; LX.presentTimes = [];
  window.addEventListener('keydown', e => LX.keyTimes.push(e.timeStamp), true);
  LX.onPresent = () => LX.presentTimes.push(performance.now());
});
"""


def to_main_screen(tab):
    tab.wait_for("window.LX && Module.calledRun")
    time.sleep(4)  # the title sequence
    tab.key("KeyA", "a", 65, "a")
    tab.key("KeyB", "b", 66, "b")
    tab.key("Enter", "Enter", 13, "\r")
    time.sleep(0.5)
    tab.key("Digit1", "1", 49, "1")
    time.sleep(3)


def idle_percent(server, seconds):
    chrome = browser.Browser()
    try:
        chrome.tab.navigate(server.url("index.html"))
        to_main_screen(chrome.tab)
        before = browser_cpu_seconds(chrome.process.pid)
        time.sleep(seconds)
        game = 100 * (browser_cpu_seconds(chrome.process.pid) - before) / seconds
    finally:
        chrome.close()
    chrome = browser.Browser()
    try:
        time.sleep(3)
        before = browser_cpu_seconds(chrome.process.pid)
        time.sleep(seconds)
        blank = 100 * (browser_cpu_seconds(chrome.process.pid) - before) / seconds
    finally:
        chrome.close()
    return game, blank


def latencies(server):
    chrome, tab = watched(server, LATENCY_WATCH)
    try:
        to_main_screen(tab)
        tab.evaluate("LX.keyTimes = []; LX.presentTimes = []")
        for _ in range(9):
            for code, key, number, pause in (("KeyC", "c", 67, 0.6), ("ArrowDown", "ArrowDown", 40, 0.4),
                                             ("Escape", "Escape", 27, 0.6)):
                tab.key(code, key, number, None if len(key) > 1 else key)
                time.sleep(pause)
        keys = tab.evaluate("LX.keyTimes")
        presents = tab.evaluate("LX.presentTimes")
    finally:
        chrome.close()
    found = []
    for k in keys:
        after = [p for p in presents if p >= k]
        if after:
            found.append(after[0] - k)
    return found


TAP_WATCH = """
window.addEventListener('DOMContentLoaded', () => {
  LX.tapTimes = []; LX.tapDelays = []; LX.presentTimes = [];
  window.addEventListener('pointerup', e => {
    LX.tapTimes.push(e.timeStamp);
    LX.tapDelays.push(performance.now() - e.timeStamp);
  }, true);
  LX.onPresent = () => LX.presentTimes.push(performance.now());
});
"""


def tap_latencies(server):
    """The same as latencies, by taps of a finger on a phone's page: the
    tap's end (its pointerup, where the page presses) to the canvas drawn
    for it; Choose Word, the list's second row, the list's Esc hint. Also
    how long the browser took to hand each pointerup to the page."""
    chrome, tab = watched(server, TAP_WATCH)
    try:
        tab.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)
        tab.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        tab.navigate(server.url("index.html"))
        to_main_screen(tab)
        box = tab.evaluate("(r => [r.left, r.top, r.width, r.height])"
                           "(document.getElementById('screen').getBoundingClientRect())")
        tab.evaluate("LX.tapTimes = []; LX.tapDelays = []; LX.presentTimes = []")
        for _ in range(9):
            for x, y, pause in ((40, 271, 0.6), (480, 49, 0.4), (320, 251, 0.6)):
                at = dict(x=box[0] + (x + 0.5) * box[2] / 640, y=box[1] + (y + 0.5) * box[3] / 350)
                tab.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[at])
                tab.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
                time.sleep(pause)
        taps = tab.evaluate("LX.tapTimes")
        delays = tab.evaluate("LX.tapDelays")
        presents = tab.evaluate("LX.presentTimes")
    finally:
        chrome.close()
    found = []
    for t in taps:
        after = [p for p in presents if p >= t]
        if after:
            found.append(after[0] - t)
    return found, delays


def search_rates(server):
    master = os.path.join(server.folder, "data", "LEXATON.OV4")
    with open(master, "rb") as f:
        words = sorted({w for w in re.findall(rb"[A-Z]+", f.read()) if len(w) == 8})
    words = [w.decode() for w in words][:9]
    rates = {}
    for word in words:
        script = "type ab\nkey Enter\nkey 1\nkey I\nkey C\ntype %s\nkey Enter\nshot begun\nwait 40s\nshot over\n" % (
            word.lower())
        chrome = browser.Browser()
        tab = chrome.tab
        try:
            tab.navigate(server.url("index.html?test"))
            tab.wait_for("window.LX && typeof LX.startTest === 'function'")
            tab.evaluate("LX.startTest(%s)" % json.dumps({"script": script}))
            tab.wait_for("LX.ended !== null", seconds=300, step=0.05)
            times = tab.evaluate("LX.test.times")
        finally:
            chrome.close()
        candidates = times["over"]["polls"] - times["begun"]["polls"]
        seconds = (times["over"]["lastPoll"] - times["begun"]["at"]) / 1000
        rates[word] = (candidates, seconds, candidates / seconds if seconds > 0 else 0)
    return rates


def main():
    page = os.path.abspath(sys.argv[1])
    server = browser.Server(page)
    server.folder = page
    try:
        sizes = first_start_bytes(server)
        titles = [title_ms(server) for _ in range(9)]
        game_cpu, blank_cpu = idle_percent(server, 20)
        keys = latencies(server)
        taps, tap_delays = tap_latencies(server)
        search = search_rates(server)
    finally:
        server.stop()

    total = sum(sizes.values())
    row = lambda *cells: print("| " + " | ".join(cells) + " |")
    print("The page in Debian's chromium %s (--headless=new --disable-gpu%s), served from 127.0.0.1" % (
        subprocess.run([browser.chromium_path(), "--version"], capture_output=True, text=True).stdout.split()[1]
        if browser.chromium_path() else "?", " --no-sandbox" if os.geteuid() == 0 else ""))
    print()
    row("Figure", "LEXATON's page", "Goal")
    row("---", "---", "---")
    row("bytes sent for the first start, gzip -9", "%.1f KB" % (total / 1000), "under 300 KB")
    row("navigation to the title picture, median of 9 fresh loads", "%.0f ms" % statistics.median(titles),
        "under 300 ms")
    row("CPU of the browser's processes waiting for a key, 20 s, against a blank page",
        "%.2f %% against %.2f %%" % (game_cpu, blank_cpu), "no more than the blank page + 0.1 %")
    row("key press to the changed picture, median", "%.1f ms" % statistics.median(keys) if keys else "-",
        "under 8 ms")
    row("a tap to the changed picture, median, on a phone's page (%d of 27 taps; the browser's own hand-over "
        "of the tap to the page, median %.1f ms)" % (len(taps), statistics.median(tap_delays) if tap_delays else 0),
        "%.1f ms" % statistics.median(taps) if taps else "-", "-")
    row("custom word search, candidates a second, median 8-letter master word",
        "%.0f" % statistics.median(r[2] for r in search.values()) if search else "-",
        "at least 100 000")
    print()
    print("first start, each response gzip -9 (bytes): " + ", ".join("%s %d" % kv for kv in sorted(sizes.items())))
    print("navigation to the title, each load (ms): " + " ".join("%.0f" % t for t in titles))
    print("key to picture, each key (ms): " + " ".join("%.1f" % k for k in keys))
    print("tap to picture, each tap (ms): " + " ".join("%.1f" % t for t in taps))
    for word, (candidates, seconds, rate) in sorted(search.items()):
        print("search %s: %d candidates in %.3f s, %.0f a second" % (word, candidates, seconds, rate))


if __name__ == "__main__":
    main()
