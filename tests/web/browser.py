"""Debian's chromium, headless, driven through the DevTools protocol, and a
small HTTP server on the loopback for the pages it loads."""

import base64
import functools
import http.server
import json
import os
import re
import shutil
import signal
import socketserver
import subprocess
import tempfile
import threading
import time

import websocket

FLAGS = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--disable-default-apps", "--disable-extensions", "--mute-audio",
         "--autoplay-policy=no-user-gesture-required"]


def chromium_path():
    for name in (os.environ.get("LEXATON_CHROMIUM"), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


def read(path):
    with open(path) as f:
        return f.read()


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    # Every request the server answered, for a test or a figure to read:
    # [path, status, bytes of the body sent, how the browser asked for it
    # (Sec-Fetch-Mode: navigate for a page, cors for a fetch ...)].
    def log_request(self, code="-", size="-"):
        self.entry = [self.path, int(getattr(code, "value", code)), 0, self.headers.get("Sec-Fetch-Mode", "")]
        self.server.answered.append(self.entry)

    def copyfile(self, source, outputfile):
        data = source.read()
        outputfile.write(data)
        self.entry[2] += len(data)

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


Quiet.extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map)
Quiet.extensions_map[".wasm"] = "application/wasm"
Quiet.extensions_map[".js"] = "text/javascript"


class Cacheable(Quiet):
    """As a static host serves: a page the browser may keep (in its
    back-forward cache too, which a no-store page never enters)."""

    def end_headers(self):
        http.server.SimpleHTTPRequestHandler.end_headers(self)


class Server:
    """Serves a folder on 127.0.0.1 (at a free port unless given) until
    stopped. The site is the port: a page served again at the same port finds
    the same browser store."""

    def __init__(self, folder, port=0, cacheable=False, handler=None):
        handler = functools.partial(handler or (Cacheable if cacheable else Quiet), directory=folder)
        socketserver.ThreadingTCPServer.allow_reuse_address = True
        self.httpd = socketserver.ThreadingTCPServer(("127.0.0.1", port), handler)
        self.httpd.daemon_threads = True
        self.httpd.answered = []
        self.answered = self.httpd.answered
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path=""):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Tab:
    """One page of the browser, on a DevTools connection of its own."""

    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.call("Page.enable")
        self.call("Runtime.enable")

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == ident:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self.events.append(message)

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression[:80], json.dumps(result["exceptionDetails"])[:2000]))
        return result["result"].get("value")

    def wait_for(self, expression, seconds=30, step=0.02):
        deadline = time.time() + seconds
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.time() > deadline:
                raise RuntimeError("timed out waiting for " + expression + self.console())
            time.sleep(step)

    def console(self):
        lines = []
        for event in self.events:
            if event.get("method") == "Runtime.consoleAPICalled":
                lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in event["params"]["args"]))
            elif event.get("method") == "Runtime.exceptionThrown":
                lines.append(json.dumps(event["params"])[:500])
        return ("\nthe page's console:\n  " + "\n  ".join(lines)) if lines else ""

    def navigate(self, url):
        self.events = []
        self.call("Page.navigate", url=url)

    def key(self, code, key, key_code, text=None, modifiers=0):
        down = dict(type="keyDown" if text else "rawKeyDown", code=code, key=key,
                    windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code, modifiers=modifiers)
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", code=code, key=key,
                  windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code, modifiers=modifiers)

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass


class CannotStart(RuntimeError):
    """Chromium ended, or never opened its DevTools port, before it showed a
    page; the message is why, in one line of chromium's own log where it
    gave one."""


def why_not_started(log_path):
    """The line of chromium's log that says why it could not start (its
    first error or fatal line, without the process and source prefix, cut to
    its first two sentences), or None."""
    try:
        with open(log_path, errors="replace") as f:
            lines = f.read().splitlines()
    except OSError:
        return None
    for line in lines:
        found = re.match(r"\[[^\]]*:(?:ERROR|FATAL):[^\]]*\]\s*(.*)", line)
        if found and found.group(1):
            sentences = re.split(r"(?<=[.!?])\s+", found.group(1))
            return " ".join(sentences[:2])
    return None


def cannot_start():
    """None when chromium starts here; otherwise the one line that says why
    it does not (no usable sandbox, as in a chroot or a container without
    unprivileged user namespaces)."""
    try:
        Browser().close()
        return None
    except CannotStart as e:
        return str(e)


def run_tests(argv):
    """Runs the unittest cases of the calling script with the arguments
    argv (its own options already taken out) in chromium, as CTest runs
    them: 1 without chromium, 77 (skipped, saying why in one line) where it
    cannot start, else 0 or 1 after a closing line that counts the tests,
    a test with failing subtests counted once as failed."""
    import sys
    import unittest
    if not chromium_path():
        print("chromium is not installed: the page's tests need it")
        return 1
    why = cannot_start()
    if why:
        # As the window's test without a display: skipped, saying why.
        print("chromium cannot start here, so the page's tests are skipped: " + why)
        return 77
    result = unittest.main(argv=[sys.argv[0]] + list(argv), exit=False, verbosity=2).result
    failed = len({id(test) for test, _ in result.failures + result.errors})
    print("%d passed, %d failed" % (max(result.testsRun - failed, 0), failed))
    return 0 if result.wasSuccessful() else 1


class Browser:
    """One chromium with a profile of its own (kept across a kill when
    given), and its first page as a Tab (browser.tab)."""

    def __init__(self, profile=None, extra=()):
        path = chromium_path()
        if not path:
            raise RuntimeError("chromium is not installed")
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="lexaton-chromium-")
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        flags = list(FLAGS) + list(extra)
        # The sandbox will not start as root; other users keep it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.log = open(os.path.join(self.profile, "chromium.log"), "ab")
        self.process = subprocess.Popen(
            [path] + flags + ["--remote-debugging-port=0", "--user-data-dir=" + self.profile, "about:blank"],
            stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.time() + 30
        while not (os.path.exists(port_file) and read(port_file).count("\n") >= 1):
            if time.time() > deadline or self.process.poll() is not None:
                self.not_started()
            time.sleep(0.05)
        self.port = int(read(port_file).split("\n")[0])
        deadline = time.time() + 20
        while True:
            pages = [t for t in self.targets() if t.get("type") == "page"]
            if pages:
                break
            if time.time() > deadline:
                raise RuntimeError("chromium shows no page")
            time.sleep(0.05)
        self.tab = Tab(pages[0]["webSocketDebuggerUrl"])

    def not_started(self):
        """Chromium ended (or hangs) before it opened its port: it is ended,
        its profile (when it is ours) removed, and the reason raised."""
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        self.log.close()
        why = why_not_started(os.path.join(self.profile, "chromium.log"))
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)
        raise CannotStart(why or "chromium did not open its DevTools port")

    def targets(self):
        import urllib.request
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port, timeout=10) as r:
            return json.loads(r.read())

    def new_tab(self, url):
        import urllib.request
        request = urllib.request.Request("http://127.0.0.1:%d/json/new?%s" % (self.port, url), method="PUT")
        with urllib.request.urlopen(request, timeout=10) as r:
            target = json.loads(r.read())
        return Tab(target["webSocketDebuggerUrl"])

    def kill(self):
        """The whole browser ended at once, as by a crash or a power cut of
        its processes: no page gets to finish anything."""
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        self.tab.close()
        self.log.close()

    def close(self, keep_profile=False):
        self.kill()
        if self.own_profile and not keep_profile:
            shutil.rmtree(self.profile, ignore_errors=True)
