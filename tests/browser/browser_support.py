"""What the browser tests share: a loopback server for the page, a headless chromium driven over
the DevTools protocol (Debian's python3-selenium with chromium-driver) that reads the game's
console and clicks the UI's own button positions, and the record of checks that passed or failed.
Screenshots go to OUT_DIR, set by the runner."""

import functools
import http.server
import os
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

WIDTH, HEIGHT = 1280, 720
OUT_DIR = "."
PAGE_DIR = "."
failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        # Chromium asks for the site's icon on some visits; this server has none to give, and its
        # 404 would read as a console error of the game's.
        if self.path.split("?")[0] == "/favicon.ico":
            self.send_response(204)
            self.end_headers()
            return
        super().do_GET()


def serve(directory, port=0):
    """A loopback server for the page, on a free port (or this one again: a page's origin
    includes its port); returns the server."""
    handler = functools.partial(QuietHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def centre(r):
    return r["x"] + r["width"] / 2, r["y"] + r["height"] / 2


class Browser:
    """One headless chromium with its own profile (so IndexedDB outlives a closed tab)."""

    def __init__(self, profile, width=WIDTH, height=HEIGHT, scale=1, mobile=False):
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for arg in ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                    f"--window-size={width},{height}", f"--user-data-dir={profile}", "--no-first-run",
                    "--autoplay-policy=user-gesture-required"]:
            options.add_argument(arg)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
        self.width, self.height = width, height
        self.lines = []

    def open(self, url):
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.addEventListener('unhandledrejection', e => console.error('unhandled: ' + (e.reason && (e.reason.stack || e.reason))));
            window.cargoOpened = [];
            window.open = (url) => { window.cargoOpened.push(url); return null; };"""})
        self.driver.get(url)

    def read_log(self):
        for entry in self.driver.get_log("browser"):
            self.lines.append((entry["level"], entry["message"]))
        return self.lines

    def errors(self):
        return [m for level, m in self.read_log() if level == "SEVERE"]

    def game_errors(self):
        """The console's errors less Chromium's notice that it let a touch start through
        uncancelled: a tap that comes while the page goes fullscreen (the first touch asks for
        it) is taken for part of a scroll; the page asks for no scrolling (touch-action: none)."""
        return [m for m in self.errors() if "Ignored attempt to cancel a touchstart" not in m]

    def wait_for_line(self, text, timeout=60):
        """Waits until the game's console shows a line holding text; True when it did."""
        end = time.time() + timeout
        while time.time() < end:
            if any(text in m for _, m in self.read_log()):
                return True
            time.sleep(0.2)
        return False

    def rect(self, name):
        return self.driver.execute_script("return Module.cargoScreenRect && Module.cargoScreenRect(arguments[0]);", name)

    def wait_for_button(self, name, timeout=30):
        """Waits until the named object is on the page and has stopped moving; its rectangle."""
        end, last = time.time() + timeout, None
        while time.time() < end:
            r = self.rect(name)
            inside = r and r["width"] > 0 and 0 <= centre(r)[0] < self.width and 0 <= centre(r)[1] < self.height
            # Settled: the middle stays put (a pulsing button changes its size, not its middle).
            if inside and last and abs(centre(last)[0] - centre(r)[0]) < 2 and abs(centre(last)[1] - centre(r)[1]) < 2:
                return r
            last = r if inside else None
            time.sleep(0.3)
        return None

    def click(self, name, timeout=30):
        """A mouse click on the middle of the named button, as a player's; True when it was there."""
        r = self.wait_for_button(name, timeout)
        if not check(r is not None, f"{name} shows on the page"):
            return False
        x, y = r["x"] + r["width"] / 2, r["y"] + r["height"] / 2
        for kind in ["mouseMoved", "mousePressed", "mouseReleased"]:
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                                        {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})
            time.sleep(0.05)
        return True

    def screenshot(self, name):
        path = os.path.join(OUT_DIR, name)
        self.driver.save_screenshot(path)
        print(f"      screenshot {path}")

    def saved_game(self):
        """Every record of the saved game in IndexedDB, read by the page itself."""
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const request = indexedDB.open('cargo-truck', 1);
            request.onupgradeneeded = () => request.result.createObjectStore('prefs');
            request.onsuccess = () => {
                const records = {};
                const cursor = request.result.transaction('prefs').objectStore('prefs').openCursor();
                cursor.onsuccess = () => {
                    const at = cursor.result;
                    if (!at) { request.result.close(); return done(records); }
                    records[at.key] = at.value; at.continue();
                };
            };
            request.onerror = () => done(null);""")

    def put_records(self, records):
        self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1], records = arguments[0];
            const request = indexedDB.open('cargo-truck', 1);
            request.onupgradeneeded = () => request.result.createObjectStore('prefs');
            request.onsuccess = () => {
                const tx = request.result.transaction('prefs', 'readwrite');
                for (const key of Object.keys(records)) tx.objectStore('prefs').put(records[key], key);
                tx.oncomplete = () => { request.result.close(); done(true); };
            };""", records)

    def quit(self):
        self.driver.quit()
