"""What the browser tests share: a loopback server for the page, a headless chromium driven over
the DevTools protocol (Debian's python3-selenium with chromium-driver) that reads the game's
console and clicks the UI's own button positions, and the record of checks that passed or failed.
Screenshots go to OUT_DIR, set by the runner."""

import base64
import functools
import http.server
import os
import struct
import subprocess
import threading
import time
import zlib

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


def node_command(script):
    """The command that runs an emscripten build for node: its own fetch of local files left out
    (emscripten's glue reads them itself), and WebAssembly tail calls turned on where this node
    still keeps them behind a flag (node 18, Debian 12's own, refuses the module without it)."""
    command = ["node", "--no-experimental-fetch"]
    flag = "--experimental-wasm-return_call"
    try:
        if subprocess.run(["node", flag, "-e", "0"], capture_output=True, timeout=60).returncode == 0:
            command.append(flag)
    except (OSError, subprocess.TimeoutExpired):
        pass
    return command + [script]


class Picture:
    """A decoded PNG screenshot (8-bit RGB or RGBA, not interlaced: what chromium writes): the
    mean colour of a region, in fractions of the picture's size."""

    def __init__(self, png):
        assert png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
        at, idat = 8, b""
        while at < len(png):
            length, kind = struct.unpack(">I4s", png[at:at + 8])
            body = png[at + 8:at + 8 + length]
            if kind == b"IHDR":
                self.width, self.height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
                assert depth == 8 and colour in (2, 6) and interlace == 0, "an unexpected PNG layout"
                self.channels = 3 if colour == 2 else 4
            elif kind == b"IDAT":
                idat += body
            at += 12 + length
        self.rows = self._unfilter(zlib.decompress(idat))

    def _unfilter(self, raw):
        n, stride, rows, prior = self.channels, self.width * self.channels, [], bytearray(self.width * self.channels)
        for y in range(self.height):
            kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for i in range(stride):
                a = line[i - n] if i >= n else 0
                b, c = prior[i], (prior[i - n] if i >= n else 0)
                if kind == 1:
                    line[i] = (line[i] + a) & 255
                elif kind == 2:
                    line[i] = (line[i] + b) & 255
                elif kind == 3:
                    line[i] = (line[i] + (a + b) // 2) & 255
                elif kind == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            rows.append(line)
            prior = line
        return rows

    def mean(self, left=0.0, top=0.0, right=1.0, bottom=1.0):
        """The mean (red, green, blue) of a region, 0..255 each."""
        x0, x1 = int(left * self.width), max(int(left * self.width) + 1, int(right * self.width))
        y0, y1 = int(top * self.height), max(int(top * self.height) + 1, int(bottom * self.height))
        total, count = [0, 0, 0], 0
        for y in range(y0, y1):
            row = self.rows[y]
            for x in range(x0, x1):
                for k in range(3):
                    total[k] += row[x * self.channels + k]
                count += 1
        return tuple(t / count for t in total)


def brightness(colour):
    return sum(colour) / 3


def centre(r):
    return r["x"] + r["width"] / 2, r["y"] + r["height"] / 2


class Browser:
    """One headless chromium with its own profile (so IndexedDB outlives a closed tab)."""

    def __init__(self, profile, width=WIDTH, height=HEIGHT, scale=1, mobile=False):
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for arg in ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                    f"--window-size={width},{height}", f"--user-data-dir={profile}", "--no-first-run",
                    "--autoplay-policy=document-user-activation-required"]:
            options.add_argument(arg)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
        self.width, self.height = width, height
        self.lines = []

    def open(self, url, real_tabs=False):
        """Opens the page; links the game opens are recorded in window.cargoOpened, or with
        real_tabs open as the browser opens them."""
        if real_tabs:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": "window.cargoRealTabs = true;"})
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """(() => {
            window.addEventListener('unhandledrejection', e => console.error('unhandled: ' + (e.reason && (e.reason.stack || e.reason))));
            window.cargoOpened = [];
            if (!window.cargoRealTabs) window.open = (url) => { window.cargoOpened.push(url); return null; };
            // The game's sound output, measured after the game fills each block.
            window.cargoSound = {peak: 0, blocks: 0};
            const makeProcessor = AudioContext.prototype.createScriptProcessor;
            if (!makeProcessor.cargoProbe) AudioContext.prototype.createScriptProcessor = function(...args) {
                const node = makeProcessor.apply(this, args);
                let fill = null;
                Object.defineProperty(node, 'onaudioprocess', {get: () => fill, set: (f) => { fill = f; }});
                node.addEventListener('audioprocess', (e) => {
                    if (fill) fill.call(node, e);
                    for (let c = 0; c < e.outputBuffer.numberOfChannels; ++c)
                        for (const v of e.outputBuffer.getChannelData(c))
                            window.cargoSound.peak = Math.max(window.cargoSound.peak, Math.abs(v));
                    window.cargoSound.blocks += 1;
                });
                return node;
            };
            AudioContext.prototype.createScriptProcessor.cargoProbe = true;
        })();"""})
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

    def picture(self, scale=0.25):
        """The page as it shows now, shrunk by scale (small enough to read quickly)."""
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "clip": {"x": 0, "y": 0, "width": self.width, "height": self.height, "scale": scale}})
        return Picture(base64.b64decode(shot["data"]))

    def sound_peak(self, blocks=20, timeout=30):
        """The loudest sample the game's sound output gave over its next `blocks` blocks (0..1),
        or None when the output ran fewer blocks than that before the timeout (suspended)."""
        self.driver.execute_script("window.cargoSound.peak = 0; window.cargoSound.blocks = 0;")
        end = time.time() + timeout
        while time.time() < end:
            sound = self.driver.execute_script("return window.cargoSound;")
            if sound["blocks"] >= blocks:
                return sound["peak"]
            time.sleep(0.1)
        return None

    def audio_state(self):
        return self.driver.execute_script(
            "return (Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none';")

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
