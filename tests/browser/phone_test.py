"""The browser build on a phone and a tablet (emulated over the DevTools protocol: viewport, pixel
ratio, touch, safe-area insets, orientation): the game fills the viewport at a capped drawing
resolution, keeps its buttons out of a notch, asks to turn a phone held upright and waits under
the ask, installs (the browser's own installability check), starts with no network from its
service worker, and a new build replaces the kept one without losing the saved game.
Screenshots of the menu, the garage and a level with its touch controls on either side go to
the output folder. Run by browser_test.py."""

import os
import shutil
import subprocess
import tempfile
import time

import browser_support
from browser_support import Browser, centre, check, serve

# A phone in landscape (915x412 points at 2.6 pixels a point) with a notch on the left, rounded
# corners on the right and a home bar, as its browser reports them; and a tablet.
PHONE = {"name": "phone", "width": 915, "height": 412, "scale": 2.6, "insets": {"left": 48, "right": 48, "bottom": 21, "top": 0}}
TABLET = {"name": "tablet", "width": 1180, "height": 820, "scale": 2, "insets": {"left": 0, "right": 0, "bottom": 20, "top": 0}}
STAMP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "app", "browser", "StampPage.cmake")
SAVED = {"IsPrivacyPolicyAccepted": "Yes", "Currency": 4321}


class Device(Browser):
    """A headless chromium that is a touch device of the given size, with its safe-area insets."""

    def __init__(self, profile, device):
        super().__init__(profile, device["width"], device["height"], device["scale"], mobile=True)
        self.device = device
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.driver.execute_cdp_cmd("Emulation.setSafeAreaInsetsOverride", {"insets": device["insets"]})

    def tap(self, name, timeout=30):
        """A finger's tap on the middle of the named button; True when it was there."""
        r = self.wait_for_button(name, timeout)
        if not check(r is not None, f"{name} shows on the {self.device['name']}"):
            return False
        x, y = centre(r)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        time.sleep(0.08)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        time.sleep(0.05)
        return True

    def tap_until(self, name, then, shown=True, tries=15):
        """Taps the named button until the object `then` shows (or, shown False, until the
        button itself has gone); True when it did."""
        r = self.wait_for_button(name, 30)
        for _ in range(tries):
            if r is None:
                return False
            x, y = centre(r)
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
            time.sleep(0.08)
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
            time.sleep(1)
            after = self.rect(then if shown else name)
            if (after is not None and after["width"] > 0) == shown:
                return True
            r = self.rect(name)
        return False

    def next_start(self, url):
        """Opens the page again; what the console said before no longer counts for a wait."""
        self.read_log()
        self.lines = []
        self.driver.get(url)

    def turn(self, width, height, orientation, angle):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": self.device["scale"], "mobile": True,
            "screenOrientation": {"type": orientation, "angle": angle}})
        self.width, self.height = width, height

    def screen(self):
        return self.driver.execute_script("""
            const box = Module.canvas.getBoundingClientRect();
            return {innerWidth, innerHeight, ratio: devicePixelRatio, left: box.left, top: box.top, cssWidth: box.width,
                    cssHeight: box.height, width: Module.canvas.width, height: Module.canvas.height,
                    scale: Module.cargoPixelScale, safe: Module.cargoSafeArea || null,
                    covered: !!Module.cargoCovered,
                    asking: getComputedStyle(document.getElementById('cargo-turn')).display !== 'none'};""")

    def wait_for(self, script, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            value = self.driver.execute_script(script)
            if value:
                return value
            time.sleep(0.2)
        return None


def fills_the_viewport(browser, what):
    """The canvas covers the whole viewport and draws at its CSS size times the scale, a scale
    between one pixel a point and the device's ratio capped at 2 (or lower, with frames running long)."""
    s = browser.wait_for("""const s = Module.cargoPixelScale; const c = Module.canvas;
        return s && Math.abs(c.width - Math.round(c.getBoundingClientRect().width * s)) <= 1 ? s : 0;""", 10)
    s = browser.screen()
    check(s["left"] == 0 and s["top"] == 0 and s["cssWidth"] == s["innerWidth"] and s["cssHeight"] == s["innerHeight"],
          f"{what}: the canvas fills the {s['innerWidth']}x{s['innerHeight']} viewport ({s['cssWidth']}x{s['cssHeight']})")
    ceiling = min(s["ratio"], 2)
    check(s["scale"] is not None and 1 - 1e-3 <= s["scale"] <= ceiling + 1e-3 and
          abs(s["width"] - round(s["cssWidth"] * s["scale"])) <= 1 and abs(s["height"] - round(s["cssHeight"] * s["scale"])) <= 1,
          f"{what}: it draws {s['width']}x{s['height']} pixels, {s['scale']} a point (ratio {s['ratio']:.2f}, cap {ceiling:.2f})")
    return s


def inside_safe_area(browser, names, what):
    """Each named button or panel lies whole inside the safe area the page was given."""
    insets = browser.device["insets"]
    left, right = insets["left"], browser.width - insets["right"]
    top, bottom = insets["top"], browser.height - insets["bottom"]
    outside = []
    for name in names:
        r = browser.rect(name)
        if not r or r["width"] <= 0:
            outside.append(name + " missing")
        elif r["x"] < left - 1 or r["x"] + r["width"] > right + 1 or r["y"] < top - 1 or r["y"] + r["height"] > bottom + 1:
            outside.append(f"{name} at {r['x']:.0f},{r['y']:.0f} {r['width']:.0f}x{r['height']:.0f}")
    check(not outside, f"{what}: clear of the notch, corners and home bar ({', '.join(outside) or 'all inside'})")


def to_the_level(browser, prefix):
    """From the menu into hill 1, the engine started; the touch controls on the stored side."""
    browser.tap("PlayButton")
    check(browser.wait_for_button("PlayButtonOnTruckSelection") is not None, f"{prefix}: the garage shows")
    time.sleep(1)
    browser.screenshot(f"{prefix}-garage.png")
    inside_safe_area(browser, ["TruckBackButton", "TruckLeftArrow", "TruckRightArrow", "PlayButtonOnTruckSelection", "CoinsBar"],
                     f"{prefix}: the garage")
    browser.tap("PlayButtonOnTruckSelection")
    browser.tap("HillModeButton")
    browser.tap("HillLevel1")
    started = False
    for _ in range(20):
        browser.tap("PlayButtonOnLoading", 60)
        if browser.wait_for_line("scene GamePlay", 3):
            started = True
            break
    check(started, f"{prefix}: level 1 starts")
    # The walk was skipped for good (FpSkipped): the level starts in the seat. Each button is
    # pressed until it answers: a button takes no press before its screen is ready.
    check(browser.tap_until("StartEngineButton", "CargoSelectionPanel1Cargo0"), f"{prefix}: the engine starts")
    check(browser.tap_until("CargoSelectionPanel1Cargo0", "Gas", shown=False), f"{prefix}: a cargo is chosen")
    check(browser.wait_for_button("Gas", 30) is not None, f"{prefix}: the pedals show")
    time.sleep(4)  # the cargo is loaded meanwhile


def phone_and_tablet_screens(base):
    """The menu, the garage and a level with its touch controls on the left and then, chosen in
    the level's settings, on the right, on a phone and on a tablet: each fills the viewport and
    keeps its buttons inside the safe area."""
    for device in (PHONE, TABLET):
        name = device["name"]
        profile = tempfile.mkdtemp(prefix="cargo-phone-")
        browser = Device(profile, device)
        try:
            browser.open(base + "cargo-truck.js")
            browser.put_records({"IsPrivacyPolicyAccepted": "Yes", "Currency": 5000, "FpSkipped": 1})
            browser.open(base + "?ads=off")
            check(browser.wait_for_line("scene MainMenu", 60), f"{name}: the menu opens")
            browser.wait_for_button("PlayButton")
            s = fills_the_viewport(browser, f"{name} menu")
            safe = s["safe"] or {}
            check(all(abs(safe.get(k, -1) - v) < 0.5 for k, v in device["insets"].items()),
                  f"{name}: the page reads the safe-area insets {device['insets']} ({safe})")
            time.sleep(1)
            browser.screenshot(f"{name}-menu.png")
            inside_safe_area(browser, ["PlayButton", "SettingsButton", "FreeCoinsButton", "RateUsButton", "GdprButton",
                                       "ExitButton", "CoinsBar"], f"{name}: the menu")
            to_the_level(browser, name)
            check(browser.driver.execute_script("return !!Module.cargoAskedFullscreen;"),
                  f"{name}: the first touch asked for fullscreen and a landscape lock")
            time.sleep(2)
            controls = ["Gas", "Brake", "Gear", "LeftButton", "RightButton", "StartEngineButton", "PauseButton",
                        "SettingsButton", "CameraButton", "HornButton", "TimerPlate"]
            gas_left = browser.rect("Gas")
            browser.screenshot(f"{name}-level-left.png")
            inside_safe_area(browser, controls, f"{name}: the level, controls on the left")
            check(browser.tap_until("SettingsButton", "RightControlButton"), f"{name}: the level's settings open")
            browser.tap("RightControlButton")
            time.sleep(0.5)
            browser.screenshot(f"{name}-level-settings.png")
            inside_safe_area(browser, ["LeftControlButton", "RightControlButton", "BackFromSettingsButton"],
                             f"{name}: the level's settings")
            browser.tap_until("BackFromSettingsButton", "BackFromSettingsButton", shown=False)
            time.sleep(1.5)
            gas_right = browser.rect("Gas")
            # Side 0 has the steering on the left and the pedals on the right; side 1 the other way.
            check(gas_left and gas_right and centre(gas_right)[0] < browser.width / 2 < centre(gas_left)[0],
                  f"{name}: the other side in the settings moves the pedals across")
            browser.screenshot(f"{name}-level-right.png")
            inside_safe_area(browser, controls, f"{name}: the level, controls on the right")
            errors = browser.game_errors()
            check(not errors, f"{name}: no console error" + ("" if not errors else ": " + errors[0][:200]))
        finally:
            browser.quit()
            shutil.rmtree(profile, ignore_errors=True)


def rotation_to_portrait_and_back(base):
    """Held upright, the phone asks to be turned and the game waits under the ask; turned back,
    the game fills the landscape viewport again and answers taps."""
    profile = tempfile.mkdtemp(prefix="cargo-phone-")
    browser = Device(profile, PHONE)
    try:
        browser.open(base + "cargo-truck.js")
        browser.put_records({"IsPrivacyPolicyAccepted": "Yes"})
        browser.open(base + "?ads=off")
        check(browser.wait_for_line("scene MainMenu", 60), "the menu opens on the phone")
        browser.wait_for_button("PlayButton")
        browser.turn(412, 915, "portraitPrimary", 0)
        s = browser.wait_for("return !!Module.cargoCovered;") and browser.screen()
        check(s and s["asking"] and s["covered"], "upright, the phone asks to be turned")
        check(browser.wait_for_line("game paused in the background", 10), "the game waits under the ask")
        browser.screenshot("phone-portrait.png")
        browser.turn(915, 412, "landscapePrimary", 90)
        check(browser.wait_for_line("game resumed", 10), "turned back, the game goes on")
        s = browser.screen()
        check(not s["asking"] and not s["covered"], "the ask is gone in landscape")
        fills_the_viewport(browser, "back in landscape")
        check(browser.tap("PlayButton") and browser.wait_for_button("PlayButtonOnTruckSelection") is not None,
              "the menu answers a tap after the turn")
        errors = browser.game_errors()
        check(not errors, "no console error through the turns" + ("" if not errors else ": " + errors[0][:200]))
    finally:
        browser.quit()
        shutil.rmtree(profile, ignore_errors=True)


def stamp(page):
    """The build's own step that writes the service worker for the page's files."""
    result = subprocess.run(["cmake", f"-DPAGE_DIR={page}", "-P", STAMP], capture_output=True, text=True)
    return result.returncode == 0


def worker_state(browser, timeout=30):
    """The active service worker's version and the caches kept, once one controls the page."""
    return browser.wait_for("""
        if (!navigator.serviceWorker.controller) return null;
        if (!window.cargoCaches) caches.keys().then((k) => { window.cargoCaches = k; });
        const kept = window.cargoCaches; window.cargoCaches = null;
        return kept ? {caches: kept, worker: navigator.serviceWorker.controller.scriptURL} : null;""", timeout)


def cached_version(page):
    with open(os.path.join(page, "sw.js")) as f:
        for line in f:
            if line.startswith("const VERSION"):
                return line.split('"')[1]
    return None


def installable_offline_and_updated(_base):
    """One online visit installs the service worker; the browser finds nothing against installing
    the game; with the server stopped it starts from the worker, saved game and all; a new build
    served later replaces the kept one at the next start, and the saved game survives."""
    page = tempfile.mkdtemp(prefix="cargo-page-")
    shutil.copytree(browser_support.PAGE_DIR, page, dirs_exist_ok=True)
    server = serve(page)
    port = server.server_address[1]
    base = f"http://127.0.0.1:{port}/"
    profile = tempfile.mkdtemp(prefix="cargo-phone-")
    browser = Device(profile, PHONE)
    try:
        browser.open(base + "cargo-truck.js")
        browser.put_records(SAVED)
        browser.open(base + "?ads=off")
        check(browser.wait_for_line("scene MainMenu", 60), "online: the menu opens")
        first = worker_state(browser)
        version = cached_version(page)
        check(first and first["caches"] == ["cargo-truck-" + version], f"online: the worker keeps this build ({first})")
        errors = browser.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {}).get("installabilityErrors")
        check(errors == [], f"the browser finds nothing against installing the game ({errors})")
        manifest = browser.driver.execute_cdp_cmd("Page.getAppManifest", {})
        check(not manifest.get("errors"), f"the manifest reads without error ({manifest.get('errors')})")

        server.shutdown()
        server.server_close()
        browser.next_start(base + "?ads=off")
        check(browser.wait_for_line("first frame presented", 60) and browser.wait_for_line("scene MainMenu", 60),
              "offline: the game starts and reaches the menu")
        check(browser.driver.execute_script("return !!navigator.serviceWorker.controller;"),
              "offline: the page came from the service worker")
        browser.wait_for_button("PlayButton")
        browser.screenshot("phone-offline-menu.png")
        saved = browser.saved_game() or {}
        check(all(saved.get(k) == v for k, v in SAVED.items()), f"offline: the saved game is there ({saved})")

        # A new build: another page, stamped by the build's own step, at the same address.
        with open(os.path.join(page, "index.html")) as f:
            html = f.read()
        with open(os.path.join(page, "index.html"), "w") as f:
            f.write(html.replace("<head>", '<head>\n<meta name="cargo-build" content="2">', 1))
        check(stamp(page) and cached_version(page) != version, "the new build has a new version stamp")
        server = serve(page, port)
        browser.next_start(base + "?ads=off")  # this start finds the new build and keeps it
        check(browser.wait_for_line("scene MainMenu", 60), "the start that finds the new build plays on")
        new = cached_version(page)
        state = browser.wait_for(f"""
            if (!window.cargoCaches) caches.keys().then((k) => {{ window.cargoCaches = k; }});
            const kept = window.cargoCaches; window.cargoCaches = null;
            return kept && kept.length === 1 && kept[0] === 'cargo-truck-{new}' ? kept : null;""", 60)
        check(state is not None, "the new build replaced the kept one")
        browser.next_start(base + "?ads=off")  # the next start
        check(browser.wait_for_line("scene MainMenu", 60), "the next start reaches the menu without asking consent again")
        built = browser.driver.execute_script("const m = document.querySelector('meta[name=cargo-build]'); return m && m.content;")
        check(built == "2", f"the next start runs the new build ({built})")
        saved = browser.saved_game() or {}
        check(all(saved.get(k) == v for k, v in SAVED.items()), f"the saved game survives the new build ({saved})")
        # The browser's own look for a new worker while the server is down is no fault of the game's.
        errors = [e for e in browser.game_errors() if "sw.js" not in e]
        check(not errors, "no console error offline and through the update" + ("" if not errors else ": " + errors[0][:200]))
    finally:
        browser.quit()
        server.shutdown()
        server.server_close()
        shutil.rmtree(profile, ignore_errors=True)
        shutil.rmtree(page, ignore_errors=True)

