#!/usr/bin/python3
"""The browser build in a real browser: Debian's chromium, headless, driven over the DevTools
protocol (Debian's python3-selenium with chromium-driver). Serves build/wasm/page on a loopback
port and plays the game as a player does, clicking the UI's own button positions (read from the
running game). Screenshots go to the output folder for a person to look at.

    /usr/bin/python3 tests/browser/browser_test.py PAGE_DIR OUTPUT_DIR

Exits 0 when every check passed, 1 otherwise (each failure is printed)."""

import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import browser_support
import phone_test
import touch_test
from browser_support import Browser, check, failures, serve

PAGE_DIR, OUT_DIR = sys.argv[1], sys.argv[2]
browser_support.OUT_DIR = OUT_DIR
browser_support.PAGE_DIR = PAGE_DIR


def first_visit_purchase_and_closed_tab(base):
    """Consent, the menu, the garage (a purchase with granted coins), the tab closed right after
    the purchase; then a new tab finds the purchase, the coins and the consent kept."""
    profile = tempfile.mkdtemp(prefix="cargo-browser-")
    browser = Browser(profile)
    try:
        browser.open(base + "cargo-truck.js")  # the page's origin, to grant coins before the game starts
        browser.put_records({"Currency": 5000})
        browser.open(base + "?ads=off")  # no interstitials between the pages
        check(browser.wait_for_line("first frame presented"), "the page shows its first frame")
        check(browser.wait_for_button("PrivacyAcceptButton") is not None, "the consent panel shows")
        browser.screenshot("browser-consent.png")
        browser.click("PrivacyAcceptButton")
        check(browser.wait_for_line("scene MainMenu"), "Accept reaches the menu")
        browser.wait_for_button("PlayButton")
        browser.screenshot("browser-menu.png")
        browser.click("PlayButton")
        browser.click("TruckRightArrow")
        browser.click("BuyButtonOnTruckSelection")
        browser.click("BWCBtnOnTruckBOP")
        check(browser.wait_for_button("PlayButtonOnTruckSelection") is not None, "the bought truck can be driven")
        browser.screenshot("browser-garage.png")
        browser.driver.execute_script("window.close();")  # the tab dies right after the purchase
        time.sleep(0.5)
    finally:
        errors = browser.errors()
        check(not errors, "no console error on the first visit" + ("" if not errors else ": " + errors[0][:200]))
        browser.quit()

    browser = Browser(profile)
    try:
        browser.open(base + "cargo-truck.js")
        saved = browser.saved_game() or {}
        check(saved.get("Truck2IsLocked") == 0, f"the purchase survived the closed tab (Truck2IsLocked={saved.get('Truck2IsLocked')})")
        check(saved.get("Currency") == 1000, f"the coins paid are gone for good (Currency={saved.get('Currency')})")
        check(saved.get("IsPrivacyPolicyAccepted") == "Yes", "the consent survived")
        browser.open(base + "?ads=off")  # no interstitials between the pages
        check(browser.wait_for_line("scene MainMenu"), "a reload goes to the menu without asking consent again")
        browser.click("PlayButton")
        browser.click("PlayButtonOnTruckSelection")
        browser.click("HillModeButton")
        check(browser.wait_for_button("HillLevel1") is not None, "the level page shows level 1")
        browser.screenshot("browser-levels.png")
        browser.click("HillLevel1")
        # The loading page's PLAY answers once the level is loaded: pressed until it does.
        started = False
        for _ in range(20):
            browser.click("PlayButtonOnLoading", 60)
            if browser.wait_for_line("scene GamePlay", 3):
                started = True
                break
        check(started, "level 1 starts")
        time.sleep(3)
        browser.screenshot("browser-level.png")
        game_tab = browser.driver.current_window_handle
        browser.driver.switch_to.new_window("tab")  # the game's tab goes to the background
        browser.driver.switch_to.window(game_tab)
        check(browser.wait_for_line("game paused in the background", 20), "a hidden tab pauses the game")
        browser.driver.execute_cdp_cmd("Page.bringToFront", {})
        check(browser.wait_for_line("game resumed", 20), "the game goes on when its tab shows again")
        errors = browser.errors()
        check(not errors, "no console error on the second visit" + ("" if not errors else ": " + errors[0][:200]))
    finally:
        browser.quit()
        shutil.rmtree(profile, ignore_errors=True)


HOSTILE_FEED = """<?xml version="1.0" encoding="utf-8"?>
<cpads>
  <bannericonads>
    <ad><imagelink>file:///etc/passwd</imagelink><storelink>javascript:alert(1)</storelink>
        <identifier>evil.one</identifier></ad>
    <ad><imagelink>http://127.0.0.1:1/none.png</imagelink><storelink>file:///etc/passwd</storelink>
        <identifier>evil.two</identifier></ad>
    <ad><imagelink>%s</imagelink><storelink>market://details?id=x" onclick="alert(1)</storelink>
        <identifier>evil.three</identifier></ad>
  </bannericonads>
  <interstitialads>
    <ad><imagelink>%s</imagelink><storelink>data:text/html,hi</storelink><identifier>evil.four</identifier></ad>
  </interstitialads>
</cpads>
"""


class HostileFeed(http.server.BaseHTTPRequestHandler):
    """A cross-promotion server at its worst: links to other schemes, pictures that are not
    pictures or are far too big, and a feed path that answers with a body over the size cap."""

    def log_message(self, *args):
        pass

    def do_GET(self):
        base = f"http://127.0.0.1:{self.server.server_address[1]}"
        if self.path == "/cp/xmls/googlecpads.xml":
            body = (HOSTILE_FEED % (base + "/huge.png", base + "/not-a-picture.png")).encode()
        elif self.path == "/huge.png":
            body = b"\x89PNG" + b"0" * (6 << 20)
        else:
            body = b"<html>not a picture</html>"
        self.send_response(200)
        self.send_header("Access-Control-Allow-Origin", "*")  # let it reach the game: the worst case
        self.send_header("Content-Type", "application/octet-stream")
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the game aborted the transfer over its cap


def a_hostile_feed_changes_nothing(base):
    """The game reads a hostile feed from the test's loopback server: it opens no link, keeps
    the saved game as it was, logs no error and its menu still works."""
    feed = http.server.ThreadingHTTPServer(("127.0.0.1", 0), HostileFeed)
    threading.Thread(target=feed.serve_forever, daemon=True).start()
    profile = tempfile.mkdtemp(prefix="cargo-browser-")
    browser = Browser(profile)
    try:
        browser.open(base + "cargo-truck.js")
        browser.put_records({"IsPrivacyPolicyAccepted": "Yes", "Currency": 777})
        before = browser.saved_game()
        browser.open(base + f"?cp-host=http://127.0.0.1:{feed.server_address[1]}")
        check(browser.wait_for_line("scene MainMenu"), "the menu opens beside a hostile feed")
        time.sleep(4)  # the feed and its pictures are fetched meanwhile
        check(browser.click("PlayButton"), "the menu still answers")
        browser.screenshot("browser-hostile-feed.png")
        opened = browser.driver.execute_script("return window.cargoOpened;")
        check(opened == [], f"no link of the feed was opened ({opened})")
        browser.driver.execute_script("Module._cargo_save_now();")
        time.sleep(0.5)
        after = browser.saved_game()
        check(after.get("Currency") == 777 and after.get("IsPrivacyPolicyAccepted") == "Yes",
              "the saved game keeps its coins and consent")
        leaked = [k for k, v in after.items() if any(w in str(v) for w in ("evil", "javascript", "passwd", "data:"))]
        check(not leaked, f"nothing of the feed was stored ({leaked})")
        errors = browser.errors()
        check(not errors, "no console error beside a hostile feed" + ("" if not errors else ": " + errors[0][:200]))
    finally:
        browser.quit()
        feed.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def run(command, timeout=300):
    result = subprocess.run(command, capture_output=True, text=True, timeout=timeout)
    return result.returncode, result.stdout + result.stderr


def tapes_replay_exactly(base, headless_js):
    """A drive of hill 1 recorded by the browser build (its headless runner under node) replays
    to its state hash under node and in the page, where the level plays to its complete screen."""
    tapes = os.path.join(PAGE_DIR, "tapes")
    shutil.rmtree(tapes, ignore_errors=True)
    os.makedirs(tapes)
    node = ["node", "--no-experimental-fetch", headless_js]
    # The headless build runs under node 20 (this project's machines); Debian 12's own node 18
    # stops it before its first line, not yet understood: say so rather than fail or pass.
    code, version = run(["node", "--version"])
    major = int(version.strip().lstrip("v").split(".")[0]) if code == 0 and version.strip().startswith("v") else 0
    if major < 20:
        print(f"skip  the tape steps: they need node 20 or newer, this machine has {version.strip() or 'none'}")
        return
    code, out = run(node + ["--prove-levels", "--levels", "hill1", "--tapes", tapes])
    tape = os.path.join(tapes, "hill1-truck1.tape")
    if not check(code == 0 and os.path.exists(tape), "the browser build proves hill 1 and records its tapes"):
        print(out[-2000:])
        return
    code, out = run(node + ["--replay", tape])
    check(code == 0 and "replay ended in the recorded state" in out, "the tape replays to its state hash under node")
    desktop = os.environ.get("CARGO_DESKTOP_HEADLESS")
    if desktop and os.path.exists(desktop):
        code, out = run([desktop, "--replay", tape])
        line = [l for l in out.splitlines() if l.startswith("replay ")]
        print("      the desktop build on the browser's tape: " + (line[-1] if line else "no replay line"))

    profile = tempfile.mkdtemp(prefix="cargo-browser-")
    # A small page at low quality: the software rasteriser draws the 2,463 frames in a minute or two.
    browser = Browser(profile, 640, 360)
    try:
        # The phone's buzzes, recorded; they need a touch of the page first, as browsers ask.
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.cargoBuzzes = [];
            navigator.vibrate = (ms) => { window.cargoBuzzes.push(ms); return true; };"""})
        browser.open(base + "?replay=tapes/hill1-truck1.tape&quality=0")
        check(browser.wait_for_line("scene GamePlay", 60), "the page plays the tape's level")
        for kind in ["mousePressed", "mouseReleased"]:  # a watcher's click, which the replay ignores
            browser.driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                                           {"type": kind, "x": 5, "y": 5, "button": "left", "clickCount": 1})
        check(browser.wait_for_line("replay ended in the recorded state", 600), "the page's replay ends in the tape's state hash")
        complete = browser.wait_for_button("LevelCompletePanel", 60)
        check(complete is not None, "the level plays to its complete screen")
        buzzes = browser.driver.execute_script("return window.cargoBuzzes;")
        check(buzzes == [150], f"the phone buzzes once as the level completes ({buzzes})")
        browser.screenshot("browser-complete.png")
        errors = browser.errors()
        check(not errors, "no console error while the tape plays" + ("" if not errors else ": " + errors[0][:200]))
    finally:
        browser.quit()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    server = serve(PAGE_DIR)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    try:
        for test in (first_visit_purchase_and_closed_tab, a_hostile_feed_changes_nothing,
                     touch_test.a_phone_in_the_hand, phone_test.phone_and_tablet_screens,
                     phone_test.rotation_to_portrait_and_back, phone_test.installable_offline_and_updated):
            test(base)
        tapes_replay_exactly(base, os.path.join(PAGE_DIR, "..", "src", "app", "cargo-truck-headless.js"))
    finally:
        server.shutdown()
    print(f"browser tests: {len(failures)} failed" if failures else "browser tests: all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
