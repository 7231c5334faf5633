"""The page as an app, in a real browser (Debian's chromium, headless,
through the DevTools protocol):

  - after one visit, the host gone: a fresh start of the same profile, under
    a sub-path of the host, reaches the title and plays the saved game as
    the scripted runner does;
  - a new release on the host: the start that finds it plays the old one,
    whole, while the new one comes in (only the files that changed); the
    next start, with no host, plays the new release's files only, every one
    of them, and the players' files are kept (an edited dictionary; the new
    release's for a dictionary never edited); a release half put up is not
    taken at all;
  - installable by chromium's own criteria under a sub-path, with its
    icons, favicon and one install hint;
  - a first visit: the loading indicator until the first picture, the line
    on the keys, the line on storage once where the browser will not keep
    it, gone at the first key;
  - the module compiled while it arrives from a host that says it is
    WebAssembly, and still loaded from one that does not.

  app_test.py --page BUILD/web --runner LEXATON_HEADLESS --source SOURCE_DIR --cmake CMAKE
"""

import argparse
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import page_test  # noqa: E402

SOURCE = CMAKE = None
REPLAYS = page_test.REPLAYS
# What a game saved and a later start restores (the runner's own check).
AGAIN = "key 1\nkey C\nshot chooser\nkey Enter\nshot restored\nkey Q\nkey Y\n"
MARK = "lexaton-release-mark"


def replay(name):
    with open(os.path.join(REPLAYS, name + ".script")) as f:
        return f.read()


def release_files(folder):
    """The release's files by name, with their SHA-256, as the build listed
    them (release.txt: the release's name, the worker's template, then
    the files)."""
    with open(os.path.join(folder, "release.txt")) as f:
        lines = f.read().splitlines()
    files = dict(reversed(line.split("  ", 1)) for line in lines[2:])
    return lines[0], files


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def leb(n):
    out = b""
    while True:
        byte, n = n & 0x7F, n >> 7
        out += bytes([byte | (0x80 if n else 0)])
        if not n:
            return out


def new_release(old, folder, mark, keep=()):
    """A copy of the release in old, its page, page script, module and
    dictionary changed (each bearing mark where the page can see it), its
    worker written anew by the build's own step; the files named in keep
    left as the old release had them (a release half put up on a host)."""
    shutil.copytree(old, folder, symlinks=False)
    _, files = release_files(old)
    with open(os.path.join(folder, "index.html")) as f:
        page = f.read()
    with open(os.path.join(folder, "index.html"), "w") as f:
        f.write(page.replace("<title>", '<meta name="%s" content="%s">\n<title>' % (MARK, mark), 1))
    with open(os.path.join(folder, "page.js"), "a") as f:
        f.write("\nwindow.lexatonReleaseMark = '%s';\n" % mark)
    # A custom section at the end: a module of its own, the same program.
    name = MARK.encode()
    payload = leb(len(name)) + name + mark.encode()
    with open(os.path.join(folder, "lexaton.wasm"), "ab") as f:
        f.write(b"\0" + leb(len(payload)) + payload)
    with open(os.path.join(folder, "data", "LEXATON.DIC"), "ab") as f:
        f.write(mark.encode())
    subprocess.run([CMAKE, "-DOUT=" + folder, "-DFILES=" + ";".join(sorted(files)),
                    "-DTEMPLATE=" + os.path.join(SOURCE, "platform", "web", "sw.js.in"),
                    "-P", os.path.join(SOURCE, "platform", "web", "release.cmake")],
                   check=True, capture_output=True)
    for name in keep:
        shutil.copy(os.path.join(old, name), os.path.join(folder, name))
    return folder


# The release this page runs, by what each of its changed files carries.
RUNS = """(() => {
  const meta = document.querySelector('meta[name="%s"]');
  const section = WebAssembly.Module.customSections(LX.module, '%s');
  return [meta ? meta.content : null, window.lexatonReleaseMark || null,
          section.length ? new TextDecoder().decode(section[0]) : null];
})()""" % (MARK, MARK)

# Every file of the release as the page gets it now, by its SHA-256.
SERVED = """Promise.all(%s.map(name => fetch(name).then(r => r.arrayBuffer())
  .then(b => crypto.subtle.digest('SHA-256', b))
  .then(d => [name, Array.from(new Uint8Array(d), x => ('0' + x.toString(16)).slice(-2)).join('')])))
  .then(Object.fromEntries)"""

CACHES = "caches.keys()"


def start(tab, url, script):
    tab.navigate(url)
    tab.wait_for("window.LX && typeof LX.startTest === 'function'")
    tab.evaluate("LX.startTest(%s)" % json.dumps({"script": script}))


def kept(tab, release, seconds=30):
    """Waits until the worker of release is the page's, its cache the only
    one."""
    deadline = time.time() + seconds
    while True:
        names = tab.evaluate(CACHES, await_promise=True)
        active = tab.evaluate("!!(LX.worker && LX.worker.active && LX.worker.active.state === 'activated')")
        if active and names == ["lexaton-" + release]:
            return
        if time.time() > deadline:
            raise AssertionError("the browser keeps %s, not release %s%s" % (names, release, tab.console()))
        time.sleep(0.05)


def all_files(tab):
    return page_test.decoded(tab.evaluate(page_test.FOLDER_FILES))


def sub_path(work, folder):
    """A host's root with the page at games/lexaton/."""
    root = tempfile.mkdtemp(dir=work, prefix="host-")
    os.makedirs(os.path.join(root, "games"))
    os.symlink(folder, os.path.join(root, "games", "lexaton"))
    return root


class AppTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="lexaton-app-test-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def profile(self):
        return tempfile.mkdtemp(dir=self.work, prefix="profile-")

    def test_after_one_visit_the_game_starts_and_plays_with_no_host(self):
        first = replay("first-game")
        folder = page_test.game_folder(self.work)
        page_test.runner_run(first, folder, self.work)
        want = page_test.runner_run(AGAIN, folder, self.work)
        release, _ = release_files(page_test.PAGE)
        server = browser.Server(sub_path(self.work, page_test.PAGE))
        url = server.url("games/lexaton/")
        profile = self.profile()
        chrome = browser.Browser(profile)
        try:
            start(chrome.tab, url + "?test", first)
            self.assertEqual(page_test.page_finish(chrome.tab).status, 0)
            kept(chrome.tab, release)
            self.assertEqual(chrome.tab.evaluate("LX.worker.scope"), url)
        finally:
            chrome.close()
            server.stop()
        # The host gone, the browser started afresh on the same profile.
        chrome = browser.Browser(profile)
        try:
            start(chrome.tab, url + "?test", AGAIN)
            got = page_test.page_finish(chrome.tab)
            self.assertEqual(got.status, 0, chrome.tab.console())
            self.assertTrue(chrome.tab.evaluate("!!navigator.serviceWorker.controller"))
            page_test.PageTest.assertSameScreens(self, want, got, chrome.tab)
            self.assertEqual(want.files, got.files)
        finally:
            chrome.close()

    def test_a_new_release_is_taken_whole_at_the_next_start_and_the_players_files_stay(self):
        old = os.path.join(self.work, "release-a")
        shutil.copytree(page_test.PAGE, old)
        new = new_release(old, os.path.join(self.work, "release-b"), "B")
        # Put up in part: the new worker and page, the old page script.
        half = new_release(old, os.path.join(self.work, "release-half"), "B", keep=("page.js",))
        release_a, files_a = release_files(old)
        release_b, files_b = release_files(new)
        self.assertNotEqual(release_a, release_b)
        changed = sorted(n for n in files_b if files_a[n] != files_b[n])
        self.assertEqual(changed, ["data/LEXATON.DIC", "index.html", "lexaton.wasm", "page.js"])

        server = browser.Server(old)
        port = server.port
        url = server.url("index.html?test")
        # Two players' browsers: one whose player edited the dictionary, one
        # whose player did not.
        players = {"edited": (self.profile(), replay("dictionary-and-own-word")),
                   "unedited": (self.profile(), replay("first-game"))}
        stored = {}
        try:
            for who, (profile, script) in players.items():
                chrome = browser.Browser(profile)
                try:
                    start(chrome.tab, url, script)
                    stored[who] = page_test.page_finish(chrome.tab).stored
                    kept(chrome.tab, release_a)
                finally:
                    chrome.close()
        finally:
            server.stop()
        self.assertIn("EF.SCR", stored["edited"])
        self.assertIn("LEXATON.DIC", stored["edited"])
        self.assertIn("AB.SCR", stored["unedited"])
        self.assertNotIn("LEXATON.DIC", stored["unedited"])

        # The release half put up: its worker finds a file of another
        # release and is not taken; the page plays the old release.
        profile = players["edited"][0]
        server = browser.Server(half, port)
        chrome = browser.Browser(profile)
        try:
            start(chrome.tab, url, "")
            page_test.page_finish(chrome.tab)
            self.assertEqual(chrome.tab.evaluate(RUNS), [None, None, None])
            chrome.tab.wait_for("!!LX.worker")
            chrome.tab.evaluate("LX.worker.update().catch(() => 0)", await_promise=True)
            chrome.tab.wait_for("!LX.worker.installing && !LX.worker.waiting")
            self.assertEqual(chrome.tab.evaluate(CACHES, await_promise=True), ["lexaton-" + release_a])
        finally:
            chrome.close()
            server.stop()

        # The whole new release put up. The start that finds it plays the
        # old one, every file of it, while the new one comes in: only the
        # files that changed are fetched.
        server = browser.Server(new, port)
        try:
            for who, (profile, _) in players.items():
                del server.answered[:]
                chrome = browser.Browser(profile)
                try:
                    start(chrome.tab, url, "")
                    page_test.page_finish(chrome.tab)
                    self.assertEqual(chrome.tab.evaluate(RUNS), [None, None, None], who)
                    kept(chrome.tab, release_b)
                finally:
                    chrome.close()
                # (The browser also asks the host for the page as it starts
                # the worker, and throws the answer away.)
                fetched = sorted({path.lstrip("/") for path, status, _, mode in server.answered
                                  if status == 200 and mode != "navigate"})
                self.assertEqual(fetched, sorted(changed + ["sw.js"]), who)
        finally:
            server.stop()

        # The next start, with no host at all: the new release, all of it;
        # the players' files as they were, and the dictionary the new
        # release's only where the player never edited it.
        for who, (profile, _) in players.items():
            chrome = browser.Browser(profile)
            try:
                start(chrome.tab, url, "")
                got = page_test.page_finish(chrome.tab)
                self.assertEqual(got.status, 0, chrome.tab.console())
                self.assertEqual(chrome.tab.evaluate(RUNS), ["B", "B", "B"], who)
                self.assertEqual(chrome.tab.evaluate(SERVED % json.dumps(sorted(files_b)), await_promise=True),
                                 files_b, who)
                self.assertEqual(got.stored, stored[who], who + ": the browser's store")
                files = all_files(chrome.tab)
                for name in files_b:
                    if not name.startswith("data/"):
                        continue
                    base = name[len("data/"):]
                    if base == "LEXATON.DIC" and who == "edited":
                        self.assertEqual(files[base], stored[who][base], "the edited dictionary")
                    else:
                        self.assertEqual(hashlib.sha256(files[base]).hexdigest(), files_b[name], who + ": " + base)
            finally:
                chrome.close()

    def test_installable_under_a_sub_path_with_its_icons_and_one_install_hint(self):
        release, _ = release_files(page_test.PAGE)
        server = browser.Server(sub_path(self.work, page_test.PAGE))
        url = server.url("games/lexaton/")
        chrome = browser.Browser()
        tab = chrome.tab
        # The browser's own offer, answered here as a player would turn it
        # down (headless chromium shows no prompt).
        tab.call("Page.addScriptToEvaluateOnNewDocument", source="""
          window.offers = 0; window.prompted = 0;
          addEventListener('beforeinstallprompt', offer => {
            offers++;
            offer.prompt = () => { prompted++; return Promise.resolve({ outcome: 'dismissed' }); };
            Object.defineProperty(offer, 'userChoice', { value: Promise.resolve({ outcome: 'dismissed' }) });
            setTimeout(() => { window.held = offer.defaultPrevented; });
          }, true);""")
        try:
            tab.navigate(url)
            tab.wait_for("window.LX && Module.calledRun")
            kept(tab, release)
            manifest = tab.call("Page.getAppManifest")
            self.assertEqual(manifest["errors"], [])
            self.assertEqual(manifest["url"], url + "manifest.webmanifest")
            self.assertEqual(tab.call("Page.getInstallabilityErrors")["installabilityErrors"], [])
            data = json.loads(manifest["data"])
            self.assertEqual((data["start_url"], data["scope"], data["display"]), ("./", "./", "standalone"))
            # Each icon the size it says, from the same folder; one maskable.
            purposes = []
            for icon in data["icons"]:
                with open(os.path.join(page_test.PAGE, icon["src"]), "rb") as f:
                    head = f.read(24)
                self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n", icon["src"])
                self.assertEqual("%dx%d" % struct.unpack(">II", head[16:24]), icon["sizes"], icon["src"])
                purposes.append((icon["sizes"], icon["purpose"]))
            self.assertEqual(sorted(purposes), [("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")])
            favicon = tab.evaluate("document.querySelector('link[rel=icon]').href")
            self.assertEqual(favicon, url + "icons/favicon-32.png")

            # The browser finds the page installable and offers it: one
            # small button instead of the browser's own bar; a click hands
            # the player the browser's prompt. Turned down, the page does
            # not offer it again.
            visible = "[...document.querySelectorAll('button')].filter(b => getComputedStyle(b).display !== 'none').length"
            tab.wait_for("window.offers > 0 && window.held !== undefined", seconds=30)
            self.assertTrue(tab.evaluate("window.held"), "the browser's own offer was not held back")
            self.assertEqual(tab.evaluate(visible), 1)
            tab.evaluate("document.getElementById('install').click()")
            self.assertEqual(tab.evaluate("window.prompted"), 1)
            self.assertEqual(tab.evaluate(visible), 0)
            tab.navigate(url)
            tab.wait_for("window.LX && Module.calledRun && window.offers > 0 && window.held !== undefined", seconds=30)
            self.assertEqual(tab.evaluate(visible), 0, "offered again")
        finally:
            chrome.close()
            server.stop()

    def test_a_first_visit_says_how_to_play_and_what_the_browser_may_clear(self):
        server = browser.Server(page_test.PAGE)
        keys = "LEXATON is played with the keys, or by tapping the screen; sound starts with the first key or tap."
        storage = "This browser may clear the players and their words when it runs short of storage."
        watch = """document.addEventListener('DOMContentLoaded', () => {
          const loading = document.getElementById('loading');
          window.loadingShown = !!loading && getComputedStyle(loading).display !== 'none';
        });"""
        try:
            for keeps, first_lines in ((False, [keys, storage]), (True, [keys])):
                with self.subTest(browser_keeps_the_files=keeps):
                    chrome = browser.Browser(self.profile())
                    tab = chrome.tab
                    try:
                        if keeps:
                            tab.call("Browser.grantPermissions", permissions=["durableStorage"],
                                     origin=server.url("")[:-1])
                        tab.call("Page.addScriptToEvaluateOnNewDocument", source=watch)
                        for visit, lines in ((1, first_lines), (2, [])):
                            tab.navigate(server.url("index.html"))
                            tab.wait_for("window.LX && LX.persisted !== undefined", seconds=20)
                            self.assertEqual(tab.evaluate("LX.persisted"), keeps)
                            self.assertTrue(tab.evaluate("window.loadingShown"), "no loading indicator")
                            self.assertIsNone(tab.evaluate("document.getElementById('loading')"),
                                              "the loading indicator stayed")
                            note = tab.evaluate("document.getElementById('note').textContent")
                            self.assertEqual(note.split("\n") if note else [], lines, "visit %d" % visit)
                            tab.key("Space", " ", 32, " ")
                            self.assertEqual(tab.evaluate("document.getElementById('note').textContent"), "")
                    finally:
                        chrome.close()
        finally:
            server.stop()

    def test_the_module_compiles_as_it_arrives_where_the_host_says_it_is_webassembly(self):
        count = """window.streamed = 0;
          const streaming = WebAssembly.compileStreaming;
          WebAssembly.compileStreaming = function() { window.streamed++; return streaming.apply(this, arguments); };"""
        for wasm_type, streamed in (("application/wasm", 1), ("application/octet-stream", 0)):
            with self.subTest(wasm_type):
                class Host(browser.Quiet):
                    extensions_map = dict(browser.Quiet.extensions_map, **{".wasm": wasm_type})
                server = browser.Server(page_test.PAGE, handler=Host)
                chrome = browser.Browser()
                try:
                    chrome.tab.call("Page.addScriptToEvaluateOnNewDocument", source=count)
                    chrome.tab.navigate(server.url("index.html"))
                    chrome.tab.wait_for("window.LX && Module.calledRun && !!LX.module")
                    self.assertEqual(chrome.tab.evaluate("window.streamed"), streamed)
                    self.assertIsNone(chrome.tab.evaluate("LX.ended"), chrome.tab.console())
                finally:
                    chrome.close()
                    server.stop()


def main():
    global SOURCE, CMAKE
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--runner", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--cmake", default="cmake")
    options, rest = parser.parse_known_args()
    page_test.PAGE, page_test.RUNNER = os.path.abspath(options.page), os.path.abspath(options.runner)
    SOURCE, CMAKE = os.path.abspath(options.source), options.cmake
    return browser.run_tests(rest)


if __name__ == "__main__":
    sys.exit(main())
