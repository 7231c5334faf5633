"""The page's figures, measured in Debian's headless chromium on this
machine (--headless=new --disable-gpu, --no-sandbox as root, the flags of
tests/web/browser.py), the page served from 127.0.0.1:

  bytes     a first visit: every body the host sent, the worker's install
            included (its requests revalidated, as from a static host that
            sends Last-Modified), as sent and as gzip -9 would send it; an
            update: what the host sent for a new release (the page, its
            script, the module and the dictionary changed) from the start
            that found it until the new release took over
  title     navigation start to the title picture (the first drawing of the
            canvas with 1 000 lit pixels or more, counted on every fifth
            pixel), in the page's own clock, at 1x, 4x and 6x CPU throttling
            (Emulation.setCPUThrottlingRate: about a mid and a low phone);
            from the network, each load in a fresh profile, and from the
            cache, each a fresh browser on a profile that visited once (the
            worker's); median of 7 each
  idle      CPU of the browser and all its processes (the scheduler's
            count of each thread, /proc/PID/task/*/schedstat) over 20 s with
            the game at its main screen waiting for a key, against
            about:blank in another fresh browser of the same run
  latency   a key's event (its timeStamp) to the canvas drawn for it: the
            word list opened with C, a step Down, closed with Esc, 9 times;
            median; at 1x and at 4x throttling
  taps      the same by a finger's taps on a phone's page (390 x 844 CSS
            pixels, 3 device pixels to one, touch): a tap's end (its
            pointerup, where the page presses) to the canvas drawn for it;
            Choose Word, the list's second row, its <Esc>=Cancel hint; and
            the time the browser took to hand each pointerup to the page
  search    the custom word search on 8-letter master words on the page's
            test hook (the runner's virtual clock), candidates a second: the
            search's keyboard polls (one a candidate) over the page's real
            time from its first poll to its last; median; at 1x, 4x and 6x
            throttling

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

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import browser  # noqa: E402
import app_test  # noqa: E402

RATES = (1, 4, 6)
LOADS = 7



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


def gzipped(folder, path):
    name = os.path.join(folder, path.split("?")[0].lstrip("/") or "index.html")
    if not os.path.isfile(name):
        return 0
    with open(name, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def sent(server, folder, since=0):
    """Bodies the host sent from answer since on: as sent, as gzip -9, and
    the files."""
    answers = [a for a in server.answered[since:] if a[1] == 200]
    return (sum(a[2] for a in answers), sum(gzipped(folder, a[0]) for a in answers),
            sorted({a[0].lstrip("/") for a in answers}))


def visit_bytes(page, work):
    """The bytes of a first visit, its worker's install included; then of
    the update to a new release."""
    release, _ = app_test.release_files(page)
    old = os.path.join(work, "release-a")
    shutil.copytree(page, old)
    server = browser.Server(old, cacheable=True)
    port = server.port
    profile = tempfile.mkdtemp(dir=work, prefix="profile-")
    chrome = browser.Browser(profile)
    try:
        chrome.tab.navigate(server.url("index.html"))
        chrome.tab.wait_for("window.LX && Module.calledRun")
        app_test.kept(chrome.tab, release)
        time.sleep(0.5)
    finally:
        chrome.close()
        server.stop()
    first = sent(server, old)
    new = app_test.new_release(old, os.path.join(work, "release-b"), "B")
    release_b, _ = app_test.release_files(new)
    server = browser.Server(new, port, cacheable=True)
    chrome = browser.Browser(profile)
    try:
        chrome.tab.navigate(server.url("index.html"))
        chrome.tab.wait_for("window.LX && Module.calledRun")
        app_test.kept(chrome.tab, release_b)
    finally:
        chrome.close()
        server.stop()
    return first, sent(server, new)


TITLE_WATCH = """
window.addEventListener('DOMContentLoaded', () => {
  const watch = () => {
    if (!window.LX) return;
    // Lit pixels counted on every fifth pixel, so that the watch costs the
    // page little of the time it measures.
    LX.onPresent = (x, y, w, h) => {
      if (LX.title) return;
      const data = new Uint32Array(LX.context.getImageData(x, y, w, h).data.buffer);
      let lit = 0;
      for (let i = 0; i < data.length && lit < 200; i += 5) if (data[i] & 0xffffff) lit++;
      if (lit >= 200) LX.title = performance.now();
    };
  };
  watch();
});
"""


def watched(server, source, rate=1, profile=None):
    """A fresh browser on the page (on profile, if given), its processor
    throttled rate times, the watching script run before the page's own."""
    chrome = browser.Browser(profile)
    if rate != 1:
        chrome.tab.call("Emulation.setCPUThrottlingRate", rate=rate)
    chrome.tab.call("Page.addScriptToEvaluateOnNewDocument", source=source)
    chrome.tab.navigate(server.url("index.html"))
    return chrome, chrome.tab


def title_ms(server, rate, cached, work):
    profile = None
    if cached:
        # One visit first, until the worker keeps the release.
        profile = tempfile.mkdtemp(dir=work, prefix="profile-")
        chrome = browser.Browser(profile)
        try:
            chrome.tab.navigate(server.url("index.html"))
            chrome.tab.wait_for("window.LX && Module.calledRun")
            app_test.kept(chrome.tab, server.release)
        finally:
            chrome.close()
    chrome, tab = watched(server, TITLE_WATCH, rate, profile)
    try:
        if cached and not tab.evaluate("!!navigator.serviceWorker.controller"):
            raise RuntimeError("the page did not start from the cache")
        return tab.wait_for("window.LX && LX.title", seconds=30, step=0.01)
    finally:
        chrome.close()
        if profile:
            shutil.rmtree(profile, ignore_errors=True)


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


def latencies(server, rate=1):
    chrome, tab = watched(server, LATENCY_WATCH)
    try:
        to_main_screen(tab)
        # Throttled once at the main screen, so that the title's time is
        # the same for every rate.
        if rate != 1:
            tab.call("Emulation.setCPUThrottlingRate", rate=rate)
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


def search_rates(server, rate=1):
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
            if rate != 1:
                tab.call("Emulation.setCPUThrottlingRate", rate=rate)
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
    app_test.SOURCE = os.path.abspath(os.path.join(HERE, ".."))
    app_test.CMAKE = shutil.which("cmake") or "cmake"
    work = tempfile.mkdtemp(prefix="lexaton-web-bench-")
    server = browser.Server(page)
    server.folder = page
    server.release, _ = app_test.release_files(page)
    try:
        first, update = visit_bytes(page, work)
        titles = {}
        for rate in RATES:
            for cached in (False, True):
                titles[rate, cached] = [title_ms(server, rate, cached, work) for _ in range(LOADS)]
        game_cpu, blank_cpu = idle_percent(server, 20)
        keys = latencies(server)
        keys4 = latencies(server, 4)
        taps, tap_delays = tap_latencies(server)
        search = search_rates(server)
        slow_search = {rate: search_rates(server, rate) for rate in RATES[1:]}
    finally:
        server.stop()
        shutil.rmtree(work, ignore_errors=True)

    row = lambda *cells: print("| " + " | ".join(cells) + " |")
    median = lambda values: "%.0f ms" % statistics.median(values)
    print("The page in Debian's chromium %s (--headless=new --disable-gpu%s), served from 127.0.0.1; "
          "load average %.1f on %d processors" % (
              subprocess.run([browser.chromium_path(), "--version"], capture_output=True, text=True).stdout.split()[1]
              if browser.chromium_path() else "?", " --no-sandbox" if os.geteuid() == 0 else "",
              os.getloadavg()[0], os.cpu_count()))
    print()
    row("Figure", "LEXATON's page", "Goal")
    row("---", "---", "---")
    row("bytes of a first visit (the worker's install included), gzip -9",
        "%.1f KB (%.1f KB as sent)" % (first[1] / 1000, first[0] / 1000), "under 300 KB")
    row("bytes of an update (page, script, module and dictionary changed), gzip -9",
        "%.1f KB (%.1f KB as sent)" % (update[1] / 1000, update[0] / 1000), "only the files that changed")
    for rate in RATES:
        row("navigation to the title picture at %dx, from the network, median of %d fresh profiles" % (rate, LOADS),
            median(titles[rate, False]), "under 300 ms at 6x")
        row("navigation to the title picture at %dx, from the cache, median of %d" % (rate, LOADS),
            median(titles[rate, True]), "under 80 ms at 1x")
    row("CPU of the browser's processes waiting for a key, 20 s, against a blank page",
        "%.2f %% against %.2f %%" % (game_cpu, blank_cpu), "no more than the blank page + 0.1 %")
    row("key press to the changed picture, median", "%.1f ms" % statistics.median(keys) if keys else "-",
        "under 8 ms")
    row("key press to the changed picture at 4x, median", "%.1f ms" % statistics.median(keys4) if keys4 else "-",
        "-")
    row("a tap to the changed picture, median, on a phone's page (%d of 27 taps; the browser's own hand-over "
        "of the tap to the page, median %.1f ms)" % (len(taps), statistics.median(tap_delays) if tap_delays else 0),
        "%.1f ms" % statistics.median(taps) if taps else "-", "-")
    row("custom word search, candidates a second, median 8-letter master word",
        "%.0f" % statistics.median(r[2] for r in search.values()) if search else "-",
        "at least 100 000")
    for rate, rates in sorted(slow_search.items()):
        row("custom word search at %dx, candidates a second, median 8-letter master word" % rate,
            "%.0f" % statistics.median(r[2] for r in rates.values()) if rates else "-", "-")
    print()
    print("first visit, the files the host sent: " + " ".join(first[2]))
    print("update, the files the host sent: " + " ".join(update[2]))
    for (rate, cached), values in sorted(titles.items()):
        print("title at %dx from the %s, each load (ms): %s" % (
            rate, "cache" if cached else "network", " ".join("%.0f" % t for t in values)))
    print("key to picture, each key (ms): " + " ".join("%.1f" % k for k in keys))
    print("key to picture at 4x, each key (ms): " + " ".join("%.1f" % k for k in keys4))
    print("tap to picture, each tap (ms): " + " ".join("%.1f" % t for t in taps))
    for word, (candidates, seconds, rate) in sorted(search.items()):
        print("search %s: %d candidates in %.3f s, %.0f a second" % (word, candidates, seconds, rate))


if __name__ == "__main__":
    main()
