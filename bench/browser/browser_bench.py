#!/usr/bin/python3
"""The browser build against the desktop build, measured in one run at 1280x720, both on
software rendering (chromium's SwiftShader, Mesa's llvmpipe under Xvfb):
  - navigation to the first frame in headless chromium against the desktop program's start to
    its first frame (goal: within 3x);
  - frame time driving hill 1 from a recorded tape, frames uncapped, page against window
    (goal: within 2.5x);
  - the download (WebAssembly, JavaScript, data) as served and gzip-compressed (goal: < 12 MB
    compressed);
  - the WebAssembly memory in play (goal: < 256 MB).

    xvfb-run -a -s '-screen 0 1280x720x24' /usr/bin/python3 bench/browser/browser_bench.py \\
        build/wasm/page build/release/src/app/cargo-truck build/wasm/src/app/cargo-truck-headless.js

For a slow machine's figures pin it to two cores: taskset -c 0,1 (and LP_NUM_THREADS=2).
At a phone's size: --size 915x412 --pixel-ratio 2.6 (before the folders) runs both builds at
915x412 and the page as a phone at that ratio (touch, mobile viewport), drawing at the scale its
resolution rule settles on, which it reports with the pixels drawn."""

import functools
import gzip
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

def screen_options(args):
    """--size WxH and --pixel-ratio R from the front of the command line; the rest."""
    width, height, ratio = 1280, 720, 1.0
    while args and args[0].startswith("--"):
        if args[0] == "--size" and len(args) > 1:
            width, height = (int(v) for v in args[1].lower().split("x"))
        elif args[0] == "--pixel-ratio" and len(args) > 1:
            ratio = float(args[1])
        else:
            sys.exit(f"usage: {sys.argv[0]} [--size WxH] [--pixel-ratio R] PAGE DESKTOP HEADLESS_JS")
        args = args[2:]
    return width, height, ratio, args


WIDTH, HEIGHT, RATIO, FOLDERS = screen_options(sys.argv[1:])
PAGE, DESKTOP, HEADLESS_JS = FOLDERS[0], FOLDERS[1], FOLDERS[2]
MOBILE = RATIO != 1.0


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def node_command():
    """node for the headless WebAssembly build: emscripten reads local files itself, and node 18
    keeps WebAssembly tail calls behind a flag."""
    command = ["node", "--no-experimental-fetch"]
    if subprocess.run(["node", "--experimental-wasm-return_call", "-e", "0"], capture_output=True).returncode == 0:
        command.append("--experimental-wasm-return_call")
    return command + [HEADLESS_JS]


def desktop_run(args, until, timeout=300):
    """Starts the desktop game; seconds from the start to each line of `until`, in order."""
    started = time.perf_counter()
    game = subprocess.Popen([DESKTOP, "--size", f"{WIDTH}x{HEIGHT}"] + args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    seen, wanted = [], list(until)
    for line in game.stdout:
        if wanted and wanted[0] in line:
            seen.append(time.perf_counter() - started)
            wanted.pop(0)
            if not wanted:
                break
    game.kill()
    game.wait()
    return seen


def page_run(base, query, until, timeout=300):
    """Opens the page; milliseconds since navigation to each console line of `until`, and the
    WebAssembly memory at the end (bytes)."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    profile = tempfile.mkdtemp(prefix="cargo-bench-")
    for arg in ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                f"--window-size={WIDTH},{HEIGHT}", "--disable-frame-rate-limit", "--disable-gpu-vsync",
                f"--user-data-dir={profile}"]:
        options.add_argument(arg)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": RATIO, "mobile": MOBILE})
    if MOBILE:
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
        window.cargoLines = [];
        const log = console.log;
        console.log = (...a) => { window.cargoLines.push([performance.now(), String(a[0])]); log(...a); };"""})
    driver.get(base + query)
    end, times, wanted = time.time() + timeout, [], list(until)
    while wanted and time.time() < end:
        for at, line in driver.execute_script("return window.cargoLines.splice(0);"):
            if wanted and wanted[0] in line:
                times.append(at)
                wanted.pop(0)
        time.sleep(0.05)
    memory = driver.execute_script("return typeof HEAPU8 !== 'undefined' ? HEAPU8.length : Module.HEAPU8.length;")
    drawn = driver.execute_script("return [Module.canvas.width, Module.canvas.height, Module.cargoPixelScale || 1];")
    print(f"      the page drew {drawn[0]}x{drawn[1]} pixels at the end, {drawn[2]:.2f} a CSS pixel "
          f"({WIDTH}x{HEIGHT} at ratio {RATIO})")
    driver.quit()
    return times, memory


def main():
    handler = functools.partial(Quiet, directory=PAGE)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/"

    # The download.
    served = compressed = 0
    for name in ["index.html", "cargo-truck.js", "cargo-truck.wasm", "cargo-truck.data"]:
        data = open(os.path.join(PAGE, name), "rb").read()
        served += len(data)
        compressed += len(gzip.compress(data, 9))
    print(f"download: {served / 1e6:.2f} MB served, {compressed / 1e6:.2f} MB gzip-compressed (goal: under 12 MB)")

    # First frame.
    desktop_first = desktop_run(["--ads", "off"], ["first frame presented"])[0]
    page_first = page_run(base, "?ads=off", ["first frame presented"])[0][0] / 1000
    print(f"first frame: page {page_first:.2f} s from navigation, desktop {desktop_first:.2f} s from start: "
          f"{page_first / desktop_first:.2f}x (goal: within 3x)")

    # Driving hill 1 from a tape, frames uncapped.
    tapes = os.path.join(PAGE, "tapes")
    os.makedirs(tapes, exist_ok=True)
    subprocess.run(node_command() + ["--prove-levels", "--levels", "hill1", "--tapes", tapes],
                   capture_output=True, check=True)
    tape = os.path.join(tapes, "hill1-truck1.tape")
    frames = next(int(line.split()[2]) for line in open(tape) if line.startswith("frame "))
    d = desktop_run(["--replay", tape, "--fps-cap", "0"], ["scene GamePlay", "replay "], timeout=900)
    p, memory = page_run(base, "?replay=tapes/hill1-truck1.tape&fps-cap=0", ["scene GamePlay", "replay "], timeout=900)
    if len(d) < 2 or len(p) < 2:
        print(f"driving hill 1: the replay did not end in time (desktop {len(d)} of 2 lines, page {len(p)} of 2): "
              "no figure from this run")
        server.shutdown()
        return 1
    desktop_ms = (d[1] - d[0]) * 1000 / frames
    page_ms = (p[1] - p[0]) / frames
    print(f"driving hill 1 ({frames} frames): page {page_ms:.2f} ms a frame ({1000 / page_ms:.0f} fps), desktop "
          f"{desktop_ms:.2f} ms ({1000 / desktop_ms:.0f} fps): {page_ms / desktop_ms:.2f}x (goal: within 2.5x)")
    print(f"WebAssembly memory in play: {memory / 1e6:.0f} MB (goal: under 256 MB)")
    server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
