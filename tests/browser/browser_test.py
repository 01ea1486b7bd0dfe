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
from browser_support import Browser, brightness, check, failures, serve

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


def looks_particles_and_shadows(base):
    """The effects scene in each look, read from the pictures the page shows: night is dark but
    for the headlights' beams, snow lies white, rain darkens the sky; snowflakes and rain fall
    (the day's scene stands still, so what moves is the weather); shadows show at qualities 1
    and 2 and not at 0. Every picture is kept to be looked at."""
    profile = tempfile.mkdtemp(prefix="cargo-browser-")
    browser = Browser(profile)
    pictures = {}
    try:
        for look, quality in [("Day", 2), ("Day", 1), ("Day", 0), ("Snow", 2), ("Rain", 2), ("Night", 2)]:
            browser.open(base + f"?scene=Effects{look}&quality={quality}&ads=off")
            check(browser.wait_for_line("first frame presented", 60), f"the {look.lower()} look at quality {quality} shows")
            time.sleep(3)  # the weather fills the air, the gate has opened
            first = browser.picture(0.5)
            time.sleep(0.3)
            pictures[look, quality] = (first, browser.picture(0.5))
            browser.screenshot(f"browser-look-{look.lower()}-quality{quality}.png")
        errors = browser.errors()
        check(not errors, "no console error in any look" + ("" if not errors else ": " + errors[0][:200]))
    finally:
        browser.quit()
        shutil.rmtree(profile, ignore_errors=True)
    if len(pictures) < 6:
        return
    day, snow, rain, night = (pictures[look, 2][0] for look in ("Day", "Snow", "Rain", "Night"))
    ground, sky = (0.05, 0.75, 0.3, 0.95), (0, 0, 0.8, 0.2)
    beams = [(0.37, 0.45, 0.43, 0.55), (0.51, 0.46, 0.56, 0.58)]  # either side of the cab, ahead
    lit = [brightness(night.mean(*beam)) for beam in beams]
    dark = brightness(night.mean(*ground))
    check(brightness(night.mean()) < 0.3 * brightness(day.mean()), "night is dark")
    check(all(value > 1.5 * dark for value in lit),
          f"at night the headlights light the ground ahead (beams {lit[0]:.0f} and {lit[1]:.0f}, the dark {dark:.0f})")
    snow_ground = snow.mean(*ground)
    check(brightness(snow_ground) > brightness(day.mean(*ground)) + 60 and max(snow_ground) - min(snow_ground) < 25,
          f"snow lies white on the ground ({tuple(round(v) for v in snow_ground)})")
    check(brightness(rain.mean(*sky)) < 0.6 * brightness(day.mean(*sky)) and brightness(rain.mean()) < 0.6 * brightness(day.mean()),
          "rain darkens the sky and the day")

    def moving(look):  # the share of the air's pixels that changed between the two pictures
        a, b = pictures[look, 2]
        rows = range(int(0.1 * a.height), int(0.6 * a.height))
        changed = sum(1 for y in rows for x in range(a.width)
                      if abs(a.rows[y][x * a.channels] - b.rows[y][x * b.channels]) > 24)
        return changed / (len(rows) * a.width)

    still = moving("Day")
    check(still < 0.001, f"the day's scene stands still ({still:.4f} of the air changed)")
    for look in ("Snow", "Rain"):
        share = moving(look)
        check(share > 0.005, f"the {look.lower()}'s particles fall ({share:.3f} of the air changed)")
    shade = {quality: brightness(pictures["Day", quality][0].mean(0.78, 0.6, 0.93, 0.68)) for quality in (0, 1, 2)}
    check(shade[1] < 0.8 * shade[0] and shade[2] < 0.8 * shade[0],
          f"the trees cast shadows at qualities 1 and 2 and not at 0 (ground beside a tree {shade[0]:.0f}, {shade[1]:.0f}, {shade[2]:.0f})")


def links_open_in_a_new_tab(base):
    """The consent panel's privacy link and the menu's RATE US open in a tab of their own, cut
    off from the game's (no opener), and the game's tab stays on the game."""
    profile = tempfile.mkdtemp(prefix="cargo-browser-")
    browser = Browser(profile)
    try:
        driver = browser.driver
        browser.open(base + "?ads=off", real_tabs=True)
        game_tab = driver.current_window_handle
        for button, address, scene in [("PrivacyPolicyButton", "https://cargo-truck.example.com/privacy", None),
                                       ("RateUsButton", "https://play.google.com/store/apps/details?id=com.example.cargotruck",
                                        "scene MainMenu")]:
            if scene:
                browser.click("PrivacyAcceptButton")
                check(browser.wait_for_line(scene), "Accept reaches the menu")
            before = set(driver.window_handles)
            browser.click(button)
            end, opened = time.time() + 20, []
            while time.time() < end and not opened:
                opened = [t for t in driver.execute_cdp_cmd("Target.getTargets", {})["targetInfos"]
                          if t["type"] == "page" and t["url"].startswith(address)]
                time.sleep(0.2)
            check(len(set(driver.window_handles) - before) == 1, f"{button} opens one new tab")
            check(len(opened) == 1, f"the new tab goes to {address}" + ("" if opened else f": {[t['url'] for t in driver.execute_cdp_cmd('Target.getTargets', {})['targetInfos']]}"))
            if opened:
                check(opened[0].get("canAccessOpener") is False, "the new tab cannot reach the game's page")
            check(driver.current_window_handle == game_tab and driver.current_url.startswith(base),
                  "the game's tab stays on the game")
            driver.execute_cdp_cmd("Page.bringToFront", {})  # the player comes back to the game
        errors = [e for e in browser.errors() if "cargo-truck.example.com" not in e and "play.google.com" not in e]
        check(not errors, "no console error from the links" + ("" if not errors else ": " + errors[0][:200]))
    finally:
        browser.quit()
        shutil.rmtree(profile, ignore_errors=True)


def sound_waits_for_a_gesture_and_follows_the_switch(base):
    """The page's sound is held until the player's first click (browsers refuse it before one),
    then the menu sounds; the settings' sound switch silences the output and brings it back."""
    profile = tempfile.mkdtemp(prefix="cargo-browser-")
    browser = Browser(profile)
    try:
        browser.open(base + "cargo-truck.js")
        browser.put_records({"IsPrivacyPolicyAccepted": "Yes"})
        browser.open(base + "?ads=off")
        check(browser.wait_for_line("scene MainMenu"), "the menu opens")
        browser.wait_for_button("SettingsButton")
        check(browser.audio_state() == "suspended", f"no sound before the first gesture ({browser.audio_state()})")
        browser.click("SettingsButton")  # the first gesture
        peak = browser.sound_peak()
        check(browser.audio_state() == "running" and peak is not None and peak > 0.01,
              f"the first click starts the sound (peak {peak})")
        browser.click("SoundOffButton")
        time.sleep(0.5)  # what was playing fades out
        peak = browser.sound_peak(40)
        check(peak == 0, f"the sound switch silences the game (peak {peak})")
        browser.click("SoundOnButton")
        peak = browser.sound_peak(40)
        check(peak is not None and peak > 0.01, f"the sound switch brings the sound back (peak {peak})")
        errors = browser.errors()
        check(not errors, "no console error with sound" + ("" if not errors else ": " + errors[0][:200]))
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


def tapes_cross_between_builds(node, browser_tape):
    """The desktop build's headless runner (CARGO_DESKTOP_HEADLESS, else the debug build beside
    this page's) replays the browser build's tape to its state hash, and the browser build
    replays one the desktop recorded: both compute a drive alike, to the last bit."""
    desktop = os.environ.get("CARGO_DESKTOP_HEADLESS") or os.path.join(
        PAGE_DIR, "..", "..", "dev", "src", "app", "cargo-truck-headless")
    if not os.path.exists(desktop):
        print(f"skip  the tapes across the two builds: no desktop build at {desktop}")
        return
    code, out = run([desktop, "--replay", browser_tape])
    check(code == 0 and "replay ended in the recorded state" in out,
          "the desktop build replays the browser build's tape to its state hash" + ("" if code == 0 else ": " + out[-300:]))
    tapes = tempfile.mkdtemp(prefix="cargo-desktop-tapes-")
    try:
        code, out = run([desktop, "--prove-levels", "--levels", "hill1", "--tapes", tapes])
        desktop_tape = os.path.join(tapes, "hill1-truck3-trailer3.tape")
        if check(code == 0 and os.path.exists(desktop_tape), "the desktop build records hill 1 with a trailer"):
            code, out = run(node + ["--replay", desktop_tape])
            check(code == 0 and "replay ended in the recorded state" in out,
                  "the browser build replays the desktop build's tape to its state hash" + ("" if code == 0 else ": " + out[-300:]))
    finally:
        shutil.rmtree(tapes, ignore_errors=True)


def tapes_replay_exactly(base, headless_js):
    """A drive of hill 1 recorded by the browser build (its headless runner under node) replays
    to its state hash under node and in the page, where the level plays to its complete screen."""
    tapes = os.path.join(PAGE_DIR, "tapes")
    shutil.rmtree(tapes, ignore_errors=True)
    os.makedirs(tapes)
    node = browser_support.node_command(headless_js)
    code, out = run(node + ["--prove-levels", "--levels", "hill1", "--tapes", tapes])
    tape = os.path.join(tapes, "hill1-truck1.tape")
    if not check(code == 0 and os.path.exists(tape), "the browser build proves hill 1 and records its tapes"):
        print(out[-2000:])
        return
    code, out = run(node + ["--replay", tape])
    check(code == 0 and "replay ended in the recorded state" in out, "the tape replays to its state hash under node")
    tapes_cross_between_builds(node, tape)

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
        for test in (first_visit_purchase_and_closed_tab, a_hostile_feed_changes_nothing, looks_particles_and_shadows,
                     links_open_in_a_new_tab, sound_waits_for_a_gesture_and_follows_the_switch,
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
