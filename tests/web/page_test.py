"""The page in a real browser (Debian's chromium, headless, through the
DevTools protocol), against the scripted runner on the same data files:

  - the replays' key scripts played by the page's test hook show the
    runner's screens pixel for pixel at every step, play its tones and
    rests, print its lines and leave its player files, in the page and in
    the browser's store;
  - progress and an edited dictionary survive a reload (and a new release's
    dictionary does not replace an edited one);
  - a browser killed at random moments of saves leaves every player file
    as one of the versions the game wrote, whole;
  - a second tab gets the game's "already running" screen and ends;
  - a page waiting for a key runs no script at all.

  page_test.py --page BUILD/web --runner LEXATON_HEADLESS [unittest options]
"""

import argparse
import base64
import hashlib
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPLAYS = os.path.join(HERE, "..", "replays")
PAGE = RUNNER = None
PLAYER_FILES = (".PLR", ".SCR")


def player_file(name):
    return name.endswith(PLAYER_FILES) or name == "LEXATON.DIC"


def with_steps(script):
    """The script with a shot after every key it gives: step0001 ..."""
    lines, step = [], 0
    for line in script.splitlines():
        lines.append(line)
        if line.split(" ", 1)[0] in ("key", "type"):
            step += 1
            lines.append("shot step%04d" % step)
    return "\n".join(lines) + "\n"


def png_rgb(path):
    """A shot of the runner as R G B bytes (netpbm's pngtopnm)."""
    ppm = subprocess.run(["pngtopnm", path], check=True, capture_output=True).stdout
    # P6 <w> <h> <max> then the pixels.
    fields, at = [], 0
    while len(fields) < 4:
        while ppm[at:at + 1].isspace():
            at += 1
        start = at
        while not ppm[at:at + 1].isspace():
            at += 1
        fields.append(ppm[start:at])
    return ppm[at + 1:]


class Run:
    """What one run left: shots by name (SHA-256 of R G B), sounds, printed
    lines, the player files."""

    def __init__(self):
        self.digests, self.rgb, self.sound, self.printer, self.files = {}, {}, [], [], {}


def runner_run(script, folder, work):
    out = tempfile.mkdtemp(dir=work, prefix="out-")
    path = os.path.join(out, "script")
    with open(path, "w") as f:
        f.write(script)
    done = subprocess.run([RUNNER, "--script", path, "--dir", folder, "--out", out],
                          capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        raise AssertionError("the runner failed (%d): %s" % (done.returncode, done.stderr))
    run = Run()
    for name in os.listdir(out):
        if name.endswith(".png"):
            rgb = png_rgb(os.path.join(out, name))
            run.digests[name[:-4]] = hashlib.sha256(rgb).hexdigest()
            if not name.startswith("step"):
                run.rgb[name[:-4]] = rgb
    with open(os.path.join(out, "sound.log")) as f:
        run.sound = f.read().splitlines()
    with open(os.path.join(out, "printer.txt"), "rb") as f:
        run.printer = f.read().decode("latin-1").split("\n")[:-1]
    for name in os.listdir(folder):
        if player_file(name):
            with open(os.path.join(folder, name), "rb") as f:
                run.files[name] = f.read()
    return run


def game_folder(work):
    folder = tempfile.mkdtemp(dir=work, prefix="game-")
    for name in os.listdir(os.path.join(PAGE, "data")):
        shutil.copy(os.path.join(PAGE, "data", name), folder)
    return folder


FOLDER_FILES = """(() => {
  const out = {};
  for (const name of Module.FS.readdir('/lexaton')) {
    if (name === '.' || name === '..') continue;
    let text = '';
    for (const b of Module.FS.readFile('/lexaton/' + name)) text += String.fromCharCode(b);
    out[name] = btoa(text);
  }
  return out;
})()"""

STORED_FILES = """new Promise((resolve, reject) => {
  const open = indexedDB.open('lexaton', 1);
  open.onupgradeneeded = () => open.result.createObjectStore('files');
  open.onsuccess = () => {
    const out = {};
    const cursor = open.result.transaction('files').objectStore('files').openCursor();
    cursor.onsuccess = () => {
      const at = cursor.result;
      if (!at) { open.result.close(); return resolve(out); }
      let text = '';
      for (const b of at.value.bytes) text += String.fromCharCode(b);
      out[at.key] = btoa(text);
      at.continue();
    };
    cursor.onerror = () => reject('cursor');
  };
  open.onerror = () => reject('open');
})"""


CANVAS_DIGEST = """(() => {
  const data = LX.context.getImageData(0, 0, 640, 350).data, rgb = new Uint8Array(640 * 350 * 3);
  for (let i = 0, j = 0; i < data.length; i += 4) { rgb[j++] = data[i]; rgb[j++] = data[i + 1]; rgb[j++] = data[i + 2]; }
  return crypto.subtle.digest('SHA-256', rgb).then(d =>
    Array.from(new Uint8Array(d), b => ('0' + b.toString(16)).slice(-2)).join(''));
})()"""


def decoded(files):
    return {name: base64.b64decode(data) for name, data in files.items()}


def player_page(server):
    """A fresh browser on the player's page, its game started."""
    chrome = browser.Browser()
    chrome.tab.navigate(server.url("index.html"))
    chrome.tab.wait_for("window.LX && Module.calledRun")
    return chrome, chrome.tab


def page_start(tab, server, script):
    tab.navigate(server.url("index.html?test"))
    tab.wait_for("window.LX && typeof LX.startTest === 'function'")
    tab.evaluate("LX.startTest(%s)" % json.dumps({"script": script}))


def page_finish(tab, seconds=300):
    tab.wait_for("LX.ended !== null", seconds=seconds, step=0.05)
    run = Run()
    run.status = tab.evaluate("LX.ended")
    run.digests = tab.evaluate(
        "Promise.all(Object.entries(LX.test.digests).map(([n, d]) => d.then(h => [n, h])))"
        ".then(Object.fromEntries)", await_promise=True)
    run.sound = tab.evaluate("LX.test.sound")
    run.printer = tab.evaluate("LX.test.printer")
    run.prints = tab.evaluate("LX.test.prints")
    run.played = tab.evaluate("LX.test.played")
    run.files = {n: b for n, b in decoded(tab.evaluate(FOLDER_FILES)).items() if player_file(n)}
    run.stored = decoded(tab.evaluate(STORED_FILES, await_promise=True))
    return run


def page_shot(tab, name):
    return base64.b64decode(tab.evaluate(
        "btoa(Array.from(LX.test.shots[%s], c => String.fromCharCode(c)).join(''))" % json.dumps(name)))


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="lexaton-page-test-")
        cls.server = browser.Server(PAGE)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.work, ignore_errors=True)

    def assertSameScreens(self, want, got, tab=None):
        self.assertEqual(sorted(want.digests), sorted(got.digests), "the shots taken differ")
        for name in sorted(want.digests):
            if want.digests[name] == got.digests[name]:
                continue
            detail = ""
            if tab is not None and name in want.rgb:
                shown = page_shot(tab, name)
                diff = [i // 3 for i in range(len(shown)) if shown[i] != want.rgb[name][i]]
                detail = ": %d pixels differ, the first at x %d, y %d" % (
                    len(set(diff)), diff[0] % 640, diff[0] // 640) if diff else ""
            self.fail("the page's screen %s is not the runner's%s" % (name, detail))

    def test_replays_show_sound_and_print_as_the_runner(self):
        for name in sorted(n[:-7] for n in os.listdir(REPLAYS) if n.endswith(".script")):
            with self.subTest(replay=name):
                with open(os.path.join(REPLAYS, name + ".script")) as f:
                    script = with_steps(f.read())
                want = runner_run(script, game_folder(self.work), self.work)
                chrome = browser.Browser()
                try:
                    page_start(chrome.tab, self.server, script)
                    got = page_finish(chrome.tab)
                    self.assertEqual(got.status, 0, chrome.tab.console())
                    self.assertGreater(len(want.digests), 50)
                    self.assertSameScreens(want, got, chrome.tab)
                    self.assertEqual(want.sound, got.sound, "the tones and rests differ from sound.log")
                    self.assertEqual(want.printer, got.printer, "the printed lines differ from printer.txt")
                    # The print dialog had the same text, a printout a form feed.
                    self.assertEqual("".join(line + "\n" for line in want.printer), "".join(got.prints))
                    # Every tone reached the audio, as many samples as its notes last.
                    self.assertEqual(chrome.tab.evaluate("LX.audio ? LX.audio.sampleRate : 0"), 48000)
                    lengths = [float(line.split()[3]) for line in want.sound]
                    heard = sum(p[1] for p in got.played) / 48000 * 1000
                    self.assertAlmostEqual(heard, sum(lengths), delta=len(lengths) * 0.03)
                    self.assertTrue(all(p[2] > 0.05 for p in got.played), "a sound was silent")
                    self.assertEqual(want.files, got.files, "the page's player files differ")
                    # What the game wrote is what the browser keeps.
                    for file, data in got.stored.items():
                        self.assertEqual(got.files.get(file), data, file + " in the browser's store")
                    self.assertEqual(sorted(n for n in want.files if n != "LEXATON.DIC"),
                                     sorted(n for n in got.stored if n != "LEXATON.DIC"))
                finally:
                    chrome.close()

    def test_progress_and_an_edited_dictionary_survive_a_reload(self):
        # The first game's words, then a reload: AB's words of INSTEAD come
        # back on the screen as in the runner on the folder the first run left.
        with open(os.path.join(REPLAYS, "first-game.script")) as f:
            first = f.read()
        again = "key 1\nkey C\nshot chooser\nkey Enter\nshot restored\nkey Q\nkey Y\n"
        folder = game_folder(self.work)
        runner_run(first, folder, self.work)
        want = runner_run(again, folder, self.work)
        chrome = browser.Browser()
        try:
            page_start(chrome.tab, self.server, first)
            page_finish(chrome.tab)
            page_start(chrome.tab, self.server, again)
            got = page_finish(chrome.tab)
            self.assertSameScreens(want, got, chrome.tab)
            self.assertEqual(want.files, got.files)
        finally:
            chrome.close()

        # The dictionary edited, then a reload, then a new release of the
        # page with a dictionary of its own: the player's stays.
        with open(os.path.join(REPLAYS, "dictionary-and-own-word.script")) as f:
            edit = f.read()
        folder = game_folder(self.work)
        edited = runner_run(edit, folder, self.work).files["LEXATON.DIC"]
        with open(os.path.join(PAGE, "data", "LEXATON.DIC"), "rb") as f:
            released = f.read()
        self.assertNotEqual(edited, released)
        release = tempfile.mkdtemp(dir=self.work, prefix="release-")
        shutil.copytree(PAGE, release, dirs_exist_ok=True)
        newer = released + b"\0"  # not read: it only has to differ
        with open(os.path.join(release, "data", "LEXATON.DIC"), "wb") as f:
            f.write(newer)
        chrome = browser.Browser()
        port = self.server.port
        try:
            page_start(chrome.tab, self.server, edit)
            page_finish(chrome.tab)
            page_start(chrome.tab, self.server, "")
            self.assertEqual(page_finish(chrome.tab).files["LEXATON.DIC"], edited)
            # The same site (its store) served by the new release.
            self.server.stop()
            newer_server = browser.Server(release, port)
            try:
                page_start(chrome.tab, newer_server, "")
                self.assertEqual(page_finish(chrome.tab).files["LEXATON.DIC"], edited)
                fresh = browser.Browser()
                try:
                    page_start(fresh.tab, newer_server, "")
                    self.assertEqual(page_finish(fresh.tab).files["LEXATON.DIC"], newer)
                finally:
                    fresh.close()
            finally:
                newer_server.stop()
        finally:
            self.__class__.server = self.server = browser.Server(PAGE, port)
            chrome.close()

    def test_a_browser_killed_during_saves_leaves_every_file_whole(self):
        # Saves on every page of the script: a roster of two, words found
        # and saved at each change of master word, the quit's save.
        with open(os.path.join(REPLAYS, "first-game.script")) as f:
            script = f.read()
        # Every state of the player files a cut can leave, from the runner
        # cut before each of its file operations in turn.
        counted = subprocess.run(
            [RUNNER, "--script", os.path.join(REPLAYS, "first-game.script"), "--dir", game_folder(self.work),
             "--out", tempfile.mkdtemp(dir=self.work), "--count-file-ops"],
            capture_output=True, text=True, timeout=600)
        operations = int(counted.stderr.split("lexaton-headless: ")[-1].split()[0])
        versions = {}
        for cut in range(1, operations + 2):
            folder = game_folder(self.work)
            subprocess.run([RUNNER, "--script", os.path.join(REPLAYS, "first-game.script"), "--dir", folder,
                            "--out", tempfile.mkdtemp(dir=self.work), "--crash-at", str(cut)],
                           capture_output=True, timeout=600)
            for name in os.listdir(folder):
                if player_file(name):
                    with open(os.path.join(folder, name), "rb") as f:
                        versions.setdefault(name, set()).add(f.read())
        self.assertGreater(len(versions.get("AB.SCR", ())), 2)

        # How many saves the page hands its store in the game; then kills at
        # random moments of them.
        chrome = browser.Browser()
        try:
            page_start(chrome.tab, self.server, script)
            page_finish(chrome.tab)
            stores = chrome.tab.evaluate("LX.test.stores")
        finally:
            chrome.close()
        self.assertGreater(len(stores), 3)
        seed = int(os.environ.get("LEXATON_KILL_SEED", str(int(time.time()))))
        chance = random.Random(seed)
        kills = int(os.environ.get("LEXATON_KILLS", "16"))
        seen = set()
        for kill in range(kills):
            profile = tempfile.mkdtemp(dir=self.work, prefix="profile-")
            chrome = browser.Browser(profile)
            # The kill comes as the page hands its store a save taken at
            # random (its transaction under way), or a few ms after.
            target = chance.randrange(1, len(stores) + 1)
            delay = chance.uniform(0, 0.006)
            page_start(chrome.tab, self.server, script)
            deadline = time.time() + 30
            while chrome.tab.evaluate("LX.test.stores.length") < target and time.time() < deadline:
                pass
            time.sleep(delay)
            chrome.kill()
            chrome = browser.Browser(profile)
            try:
                chrome.tab.navigate(self.server.url("index.html?test"))
                chrome.tab.wait_for("window.LX && typeof LX.startTest === 'function'")
                stored = decoded(chrome.tab.evaluate(STORED_FILES, await_promise=True))
            finally:
                chrome.close()
            for name, data in stored.items():
                self.assertIn(data, versions.get(name, set()),
                              "seed %d, kill %d at save %d + %.1f ms: %s is no version the game wrote" % (
                                  seed, kill, target, delay * 1000, name))
            seen.add(tuple(sorted((n, hashlib.sha256(d).hexdigest()) for n, d in stored.items())))
        # The kills came at different moments of the saves.
        print("\n  %d kills (seed %d) found %d different states of the files" % (kills, seed, len(seen)),
              file=sys.stderr)
        self.assertGreater(len(seen), 1, "seed %d: every kill found the same files" % seed)

    def test_a_closed_tab_keeps_the_puzzles_words(self):
        # Words found in INSTEAD and not yet saved, then the tab closed: the
        # close saves them as the window's close button does.
        with open(os.path.join(REPLAYS, "first-game.script")) as f:
            lines = f.read().splitlines()
        played = "\n".join(lines[:lines.index("# NIDS, not in the dictionary: the buzz")]) + "\n"
        folder = game_folder(self.work)
        want = runner_run(played + "close\n", folder, self.work).files
        self.assertIn(b"SAINT", want["AB.SCR"])
        chrome = browser.Browser()
        try:
            page_start(chrome.tab, self.server, played + "shot waiting\nwait 100000s\n")
            chrome.tab.wait_for("!!LX.test.digests.waiting")
            chrome.tab.call("Page.close")
            chrome.tab.close()
            time.sleep(0.5)
            reader = chrome.new_tab(self.server.url("index.html?test"))
            reader.wait_for("window.LX && typeof LX.startTest === 'function'")
            stored = decoded(reader.evaluate(STORED_FILES, await_promise=True))
            self.assertEqual(want["AB.SCR"], stored.get("AB.SCR"), "the puzzle's words were not kept")
            self.assertEqual(want["LEXATON.PLR"], stored.get("LEXATON.PLR"))
            reader.close()
        finally:
            chrome.close()

    def test_a_page_left_for_another_address_keeps_the_puzzles_words(self):
        # Words found in INSTEAD and not yet saved, then the tab goes to
        # another address (the page kept in the browser's back-forward
        # cache, its game asleep, no close) and is closed there: the words
        # were saved as the page was left. A page that comes back from
        # that cache goes on where it was.
        with open(os.path.join(REPLAYS, "first-game.script")) as f:
            lines = f.read().splitlines()
        played = "\n".join(lines[:lines.index("# NIDS, not in the dictionary: the buzz")]) + "\n"
        folder = game_folder(self.work)
        want = runner_run(played + "close\n", folder, self.work).files
        # The browser may keep a page out of its cache for reasons of its
        # own (it says which); then the way back is a fresh load with no game
        # to go on, and the run is tried again in a new browser.
        not_cached = []
        for _ in range(3):
            server = browser.Server(PAGE, cacheable=True)
            chrome = browser.Browser()
            try:
                tab = chrome.new_tab(server.url("index.html?test"))
                tab.wait_for("window.LX && typeof LX.startTest === 'function'")
                tab.evaluate("LX.startTest(%s)" % json.dumps({"script": played + "shot waiting\nwait 100000s\n"}))
                tab.wait_for("!!LX.test.digests.waiting")
                tab.evaluate("window.shown = []; addEventListener('pageshow', e => shown.push(e.persisted))")
                tab.navigate("about:blank")
                tab.wait_for("location.href === 'about:blank'")
                tab.call("Page.navigateToHistoryEntry",
                         entryId=tab.call("Page.getNavigationHistory")["entries"][0]["id"])
                tab.wait_for("document.readyState === 'complete' && location.href !== 'about:blank'")
                # A page from the cache still has what the test left in it.
                if not tab.evaluate("!!window.shown"):
                    reasons = [e["params"].get("notRestoredExplanations") for e in tab.events
                               if e.get("method") == "Page.backForwardCacheNotUsed"]
                    not_cached.append(json.dumps(reasons)[:300])
                    continue
                tab.wait_for("window.shown.length > 0")
                self.assertEqual(tab.evaluate("shown"), [True], "the page did not come from the cache")
                self.assertIsNone(tab.evaluate("LX.ended"), "the game did not go on")
                tab.navigate("about:blank")
                tab.wait_for("location.href === 'about:blank'")
                tab.call("Page.close")
                tab.close()
                time.sleep(0.5)
                reader = chrome.new_tab(server.url("index.html?test"))
                reader.wait_for("window.LX && typeof LX.startTest === 'function'")
                stored = decoded(reader.evaluate(STORED_FILES, await_promise=True))
                self.assertEqual(want["AB.SCR"], stored.get("AB.SCR"), "the puzzle's words were not kept")
                reader.close()
                return
            finally:
                chrome.close()
                server.stop()
        self.fail("the browser kept the page out of its back-forward cache every time: " + "; ".join(not_cached))

    def test_a_save_the_browser_will_not_keep_is_no_save(self):
        # The browser refuses the new player's progress file (its storage
        # full): the game is told the file cannot be written, as of a full
        # disk, and ends on its fatal path instead of playing on unsaved.
        chrome = browser.Browser()
        try:
            chrome.tab.navigate(self.server.url("index.html?test"))
            chrome.tab.wait_for("window.LX && typeof LX.startTest === 'function'")
            chrome.tab.evaluate("LX.store = () => Promise.reject('QuotaExceededError')")
            chrome.tab.evaluate("LX.startTest(%s)" % json.dumps({"script": "type ab\nkey Enter\nkey 1\n"}))
            self.assertEqual(chrome.tab.wait_for("LX.ended !== null && LX.ended"), 4)
            self.assertIn("AB.SCR cannot be written: DISK FULL", chrome.tab.console())
        finally:
            chrome.close()

    def test_a_change_the_browser_will_not_keep_leaves_the_pages_files_as_before(self):
        # The browser's storage full (a quota of one byte, set before the
        # page opens it): each change the game makes is refused, and the
        # page's memory keeps the old file as a disk that refuses a write
        # does, so that what the game reads next is what the store holds.
        with open(os.path.join(REPLAYS, "first-game.script")) as f:
            lines = f.read().splitlines()
        words = lines[lines.index("key 1") + 1:lines.index("# NIDS, not in the dictionary: the buzz")]
        first = "type ab\nkey Enter\nkey 1\n"
        cases = (
            ("a player added", None, first),
            ("a word added", first, "key 1\nkey D\nkey A\ntype egad\nkey Enter\nkey Y\nkey Enter\nkey Q\nkey Y\n"),
            ("a word deleted", first, "key 1\nkey D\nkey D\ntype gander\nkey Enter\nkey Y\nkey Enter\nkey Q\nkey Y\n"),
            ("the puzzle's words saved", first, "key 1\n" + "\n".join(words) + "\nclose\n"),
        )
        origin = self.server.url("")[:-1]
        for what, setup, action in cases:
            with self.subTest(what):
                profile = tempfile.mkdtemp(dir=self.work, prefix="profile-")
                # A first start: the release's dictionary, nothing stored.
                with open(os.path.join(PAGE, "data", "LEXATON.DIC"), "rb") as f:
                    before_files, before_stored = {"LEXATON.DIC": f.read()}, {}
                if setup:
                    chrome = browser.Browser(profile)
                    try:
                        page_start(chrome.tab, self.server, setup + "key Q\nkey Y\n")
                        run = page_finish(chrome.tab)
                        before_files, before_stored = run.files, run.stored
                    finally:
                        chrome.close()
                    self.assertIn("AB.SCR", before_stored)
                # A browser of its own on the same profile: the quota holds
                # for a store opened after it is set.
                chrome = browser.Browser(profile)
                try:
                    chrome.tab.call("Storage.overrideQuotaForOrigin", origin=origin, quotaSize=1)
                    page_start(chrome.tab, self.server, action)
                    got = page_finish(chrome.tab)
                    self.assertIn("could not be kept in the browser", chrome.tab.console())
                    self.assertEqual(sorted(before_files), sorted(got.files), "the page's files")
                    for name in before_files:
                        self.assertEqual(before_files[name], got.files[name], name + " in the page's memory")
                    self.assertEqual(before_stored, got.stored, "the browser's store")
                finally:
                    chrome.close()

    def test_a_second_tab_is_told_the_game_runs_and_ends(self):
        chrome, tab = player_page(self.server)
        try:
            self.assertEqual(tab.evaluate("LX.lockState"), 1)
            second = chrome.new_tab(self.server.url("index.html"))
            second.wait_for("window.LX && LX.lockState === 0 && Module.calledRun")
            time.sleep(0.3)
            self.assertIsNone(second.evaluate("LX.ended"))
            second.key("Space", " ", 32, " ")
            self.assertEqual(second.wait_for("LX.ended"), 7)
            self.assertIsNone(chrome.tab.evaluate("LX.ended"), "the first game was disturbed")
            second.close()
        finally:
            chrome.close()

    def test_the_games_keys_stay_in_the_game(self):
        # Every key the game reads is kept from the browser (no scrolling,
        # no shortcut of its own); a key the PC had not, and one the game
        # never uses (the browser's reload, back, address bar), stays the
        # browser's; Alt+Enter is the page's full screen, not a key of the
        # game's.
        chrome, tab = player_page(self.server)
        try:
            tab.evaluate("window.kept = {}; addEventListener('keydown', e => kept[e.code] = e.defaultPrevented)")
            ctrl, alt = 2, 1
            for code, key, number, modifiers in (("F1", "F1", 112, 0), ("ArrowDown", "ArrowDown", 40, 0),
                                                 ("PageDown", "PageDown", 34, 0), ("Tab", "Tab", 9, 0),
                                                 ("Backspace", "Backspace", 8, 0), ("KeyS", "s", 83, ctrl),
                                                 ("F12", "F12", 123, 0), ("F5", "F5", 116, 0),
                                                 ("KeyL", "l", 76, ctrl)):
                tab.key(code, key, number, None, modifiers)
            kept = tab.evaluate("kept")
            for code in ("F1", "ArrowDown", "PageDown", "Tab", "Backspace", "KeyS"):
                self.assertTrue(kept.get(code), code + " reached the browser")
            for code in ("F12", "F5", "KeyL"):
                self.assertIs(kept.get(code), False, code + " is the browser's")
            tab.key("Enter", "Enter", 13, None, alt)
            self.assertTrue(tab.wait_for("document.fullscreenElement !== null", seconds=5))
            # Alt+Left is the browser's way back, to the tab's first page.
            tab.key("ArrowLeft", "ArrowLeft", 37, None, alt)
            tab.wait_for("location.href === 'about:blank'", seconds=10)
        finally:
            chrome.close()

    def test_the_whole_picture_is_on_view_and_sharp_at_every_pixel_ratio(self):
        # A landscape window, where the picture fills the height: its edge
        # rows are on view, nothing of the page over them. Then the
        # display's pixel ratio alone changes (the window on another
        # monitor): the picture is fitted again to the new display pixels.
        # Headless chromium changes the ratio without telling the page's
        # media queries, so the test tells the page's own query of the
        # ratio, as a browser does.
        chrome = browser.Browser()
        tab = chrome.tab
        try:
            tab.call("Page.addScriptToEvaluateOnNewDocument", source="""
              window.queries = [];
              const matchMedia = window.matchMedia.bind(window);
              window.matchMedia = text => { const query = matchMedia(text); queries.push([text, query]); return query; };""")
            tab.navigate(self.server.url("index.html"))
            tab.wait_for("window.LX && Module.calledRun")
            on_view = """(() => {
              const canvas = document.getElementById('screen'), r = canvas.getBoundingClientRect();
              const rows = [r.top + 0.5, r.bottom - 0.5];
              return r.top >= 0 && r.bottom <= innerHeight && rows.every(y =>
                [r.left + 1, (r.left + r.right) / 2, r.right - 1].every(x => document.elementFromPoint(x, y) === canvas));
            })()"""
            shown = "(() => { const c = document.getElementById('screen'); return [c.width, c.height]; })()"
            for ratio, size in ((1, [1280, 1050]), (2, [2560, 1750])):
                tab.call("Emulation.setDeviceMetricsOverride", width=1280, height=817, deviceScaleFactor=ratio,
                         mobile=False)
                tab.evaluate("""(() => {
                  const asked = queries.filter(([text]) => /resolution/.test(text));
                  if (asked.length) asked[asked.length - 1][1].dispatchEvent(new Event('change'));
                })()""")
                try:
                    tab.wait_for("JSON.stringify(%s) === %s" % (shown, json.dumps(json.dumps(size, separators=(",", ":")))),
                                 seconds=5)
                except RuntimeError:
                    self.fail("at a pixel ratio of %d the canvas is %s, not %s" % (ratio, tab.evaluate(shown), size))
                self.assertEqual(tab.evaluate("innerHeight"), 817)
                self.assertTrue(tab.evaluate(on_view), "the picture's edge rows are not on view at ratio %d" % ratio)
        finally:
            chrome.close()

    def test_a_game_by_taps_and_the_soft_keyboard_on_a_phone(self):
        # A phone (upright, then on its side): the first player's initials
        # typed on the phone's own keyboard (the unseen field the page
        # focuses while the line editor waits), then taps: the player on the
        # roster, Choose Word, the first master word (a tap highlights, a
        # second chooses), three tiles, the typed word (checks it: a word
        # found), a swipe up the possible words, the words found printed
        # (the print dialog), a word added to the dictionary (typed on the
        # phone's keyboard), the custom word search on a word typed there,
        # stopped by a tap on its tiles, Quit and Yes (upright, by the
        # buttons that show the screen's hints below the picture). Each
        # screen must be the runner's for the same presses (the search's,
        # which runs on the page's own time, its tiles), and so must the
        # player files, in the page and after a reload.
        taps = [(220, 145), (40, 271), (480, 35), (480, 35), (96, 156), (129, 156), (162, 156),
                (200, 205), (40, 286)]
        script = "type ab\nkey Enter\nshot typed\n"
        script += "".join("tap %d %d\nshot tap%d\n" % (x, y, i) for i, (x, y) in enumerate(taps))
        # A word added to the dictionary: its dialog's hints, the word on the
        # phone's keyboard, the question's Y.
        yes = (8 * (23 - 1) + 8 * 27 + 4, 14 * 17 + 7)
        script += "scroll 480 150 5\nshot swiped\nkey Esc\nshot unlisted\n"
        # The words found printed: Send to Printer, YES, Print.
        script += "tap 260 271\nshot print0\ntap 250 197\nshot print1\ntap 230 197\nshot print2\n"
        script += "tap 40 299\nshot dictionary\ntap 180 161\ntype zqxj\nkey Enter\nshot asked\n"
        script += "tap %d %d\nshot added\nkey Enter\nshot back\n" % yes
        # The custom word search on a word typed on the phone's keyboard,
        # stopped by a tap on its tiles.
        script += "tap 260 299\nshot custom\ntap 200 252\ntype planets\nkey Enter\nwait 2s\nshot searching\n"
        script += "tap 200 155\n"
        script += "wait 1s\nshot searched\n"
        script += "tap 260 328\nshot quit\ntap 165 126\n"
        want = runner_run(script, game_folder(self.work), self.work)
        with open(os.path.join(PAGE, "data", "LEXATON.DIC"), "rb") as f:
            self.assertNotEqual(want.files["LEXATON.DIC"], f.read(), "the runner added no word")
        for width, height in ((390, 844), (844, 390)):  # upright, then on its side
            with self.subTest(width=width, height=height):
                self.play_by_taps(want, taps, yes, width, height)

    def play_by_taps(self, want, taps, yes, width, height):
        chrome = browser.Browser()
        tab = chrome.tab
        try:
            tab.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=3,
                     mobile=True)
            tab.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
            tab.navigate(self.server.url("index.html"))
            tab.wait_for("window.LX && Module.calledRun")
            tab.wait_for("LX.typingOpen === true", seconds=30)  # the first player's initials

            def touch(x, y, to_y=None):
                box = tab.evaluate("(r => [r.left, r.top, r.width, r.height])"
                                   "(document.getElementById('screen').getBoundingClientRect())")
                at = lambda gx, gy: dict(x=box[0] + (gx + 0.5) * box[2] / 640, y=box[1] + (gy + 0.5) * box[3] / 350)
                tab.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[at(x, y)])
                if to_y is not None:
                    for step in range(1, 11):
                        tab.call("Input.dispatchTouchEvent", type="touchMove",
                                 touchPoints=[at(x, y + (to_y - y) * step / 10)])
                tab.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

            def settles_on(name):
                deadline = time.time() + 10
                while tab.evaluate(CANVAS_DIGEST, await_promise=True) != want.digests[name]:
                    if time.time() > deadline:
                        self.fail("the page never showed the runner's screen %s%s" % (name, tab.console()))
                    time.sleep(0.05)

            touch(600, 340)  # a touch where nothing is: the phone's keyboard opens all the same
            self.assertTrue(tab.wait_for("document.activeElement && document.activeElement.id === 'typing'",
                                         seconds=5))
            tab.call("Input.insertText", text="ab")
            tab.key("Enter", "Enter", 13, "\r")
            settles_on("typed")
            self.assertFalse(tab.evaluate("LX.typingOpen"))
            for i, (x, y) in enumerate(taps):
                touch(x, y)
                settles_on("tap%d" % i)
            # A swipe up by five of the list's rows of 14 pixels.
            touch(480, 150, 150 - 5 * 14 - 7)
            settles_on("swiped")
            tab.key("Escape", "Escape", 27)
            settles_on("unlisted")
            # The print dialog: what it would print is kept instead.
            tab.evaluate("window.print = () => { window.printed = document.getElementById('printout').textContent; }")
            for i, (x, y) in enumerate(((260, 271), (250, 197), (230, 197))):
                touch(x, y)
                settles_on("print%d" % i)
            printed = tab.wait_for("window.printed", seconds=5)
            self.assertIn("PLAYER: AB", printed)
            self.assertIn("INS", printed)
            touch(40, 299)
            settles_on("dictionary")
            touch(180, 161)
            tab.wait_for("LX.typingOpen && document.activeElement.id === 'typing'", seconds=5)
            tab.call("Input.insertText", text="zqxj")
            tab.key("Enter", "Enter", 13, "\r")
            settles_on("asked")
            touch(*yes)
            settles_on("added")
            tab.key("Enter", "Enter", 13, "\r")
            settles_on("back")
            touch(260, 299)
            settles_on("custom")
            touch(200, 252)
            tab.wait_for("LX.typingOpen && document.activeElement.id === 'typing'", seconds=5)
            tab.call("Input.insertText", text="planets")
            tab.key("Enter", "Enter", 13, "\r")
            # The search runs on the page's own time: only its tiles, the
            # typed word's, are the runner's to compare, while it runs and
            # once the tap has stopped it (the frame on the first tile).
            def tiles_as(name, x1=66, y1=143, x2=357, y2=168):
                part = "Array.from(LX.context.getImageData(%d, %d, %d, %d).data.filter((v, i) => i %% 4 != 3))" % (
                    x1, y1, x2 - x1 + 1, y2 - y1 + 1)
                rgb = want.rgb[name]
                region = [rgb[(y * 640 + x) * 3 + c] for y in range(y1, y2 + 1) for x in range(x1, x2 + 1)
                          for c in range(3)]
                deadline = time.time() + 40
                while tab.evaluate(part) != region:
                    if time.time() > deadline:
                        self.fail("the page's part of %s never was the runner's%s" % (name, tab.console()))
                    time.sleep(0.1)

            tiles_as("searching")
            touch(200, 155)
            tiles_as("searched")
            self.assertFalse(tab.evaluate("LX.typingOpen"))
            buttons = "Array.from(document.querySelectorAll('#buttons button'), b => [b.textContent, " \
                      "b.getBoundingClientRect().height, b.getBoundingClientRect().x + 5, " \
                      "b.getBoundingClientRect().y + 5, b.offsetParent !== null])"
            if height > width:
                # Upright: the main screen's hints again as buttons, a finger's
                # height each, below the picture; the quit by them.
                shown = {b[0]: b for b in tab.evaluate(buttons)}
                self.assertIn("<C>hoose Word", shown)
                self.assertTrue(all(b[1] >= 48 and b[4] for b in shown.values()), shown)
                picture_bottom = tab.evaluate("document.getElementById('screen').getBoundingClientRect().bottom")
                self.assertTrue(all(b[3] >= picture_bottom for b in shown.values()))
                for label in ("<Q>uit Lexaton", "<Y>es"):
                    b = tab.wait_for("(%s).find(b => b[0] === %s)" % (buttons, json.dumps(label)), seconds=5)
                    tab.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[dict(x=b[2], y=b[3])])
                    tab.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
            else:
                self.assertFalse(any(b[4] for b in tab.evaluate(buttons)), "buttons on a phone on its side")
                touch(260, 328)
                tiles_as("quit", 40, 70, 375, 167)  # the question's window; the search's words beside it
                touch(165, 126)
            tab.wait_for("LX.ended !== null", seconds=10)
            files = {n: b for n, b in decoded(tab.evaluate(FOLDER_FILES)).items() if player_file(n)}
            self.assertEqual(want.files, files, "the page's player files differ from the runner's")
            self.assertIn(b"INS,", files["AB.SCR"])
            # The player, the words and the dictionary kept across a reload.
            tab.navigate(self.server.url("index.html"))
            tab.wait_for("window.LX && Module.calledRun")
            again = {n: b for n, b in decoded(tab.evaluate(FOLDER_FILES)).items() if player_file(n)}
            self.assertEqual(want.files, again, "the player files after a reload")
        finally:
            chrome.close()

    def test_waiting_for_a_key_runs_nothing(self):
        chrome, tab = player_page(self.server)
        try:
            time.sleep(4)  # the title
            for code, key, number in (("KeyA", "a", 65), ("KeyB", "b", 66)):
                tab.key(code, key, number, key)
            tab.key("Enter", "Enter", 13, "\r")
            time.sleep(0.5)
            tab.key("Digit1", "1", 49, "1")
            time.sleep(3)  # the main screen drawn, its sounds died away
            # The player's keys brought the runner's main screen.
            want = runner_run("type ab\nkey Enter\nkey 1\nshot main\n", game_folder(self.work), self.work)
            shown = tab.evaluate(CANVAS_DIGEST, await_promise=True)
            self.assertEqual(want.digests["main"], shown, "the page's main screen is not the runner's")
            tab.call("Performance.enable")
            before = {m["name"]: m["value"] for m in tab.call("Performance.getMetrics")["metrics"]}
            time.sleep(10)
            after = {m["name"]: m["value"] for m in tab.call("Performance.getMetrics")["metrics"]}
            script = after["ScriptDuration"] - before["ScriptDuration"]
            tasks = after["TaskDuration"] - before["TaskDuration"]
            self.assertIsNone(tab.evaluate("LX.ended"), tab.console())
            self.assertLess(script, 0.0005, "script ran for %.4f s while the game waited" % script)
            self.assertLess(tasks, 0.05, "the page worked %.4f s while the game waited" % tasks)
            self.assertEqual(after["LayoutCount"], before["LayoutCount"])
        finally:
            chrome.close()


def main():
    global PAGE, RUNNER
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--runner", required=True)
    options, rest = parser.parse_known_args()
    PAGE, RUNNER = os.path.abspath(options.page), os.path.abspath(options.runner)
    return browser.run_tests(rest)


if __name__ == "__main__":
    sys.exit(main())
