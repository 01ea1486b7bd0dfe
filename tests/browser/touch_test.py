"""A phone in the hand, in the real browser: a phone-sized screen (915x412 CSS pixels at a pixel
ratio of 2.6, landscape) with touch emulated over the DevTools protocol, several fingers at once,
the device orientation overridden for tilt steering, and the browser's back. The truck's state is
read from the running game (Module.cargoTruckState)."""

import shutil
import tempfile
import time

from browser_support import Browser, centre, check

PHONE = {"width": 915, "height": 412, "deviceScaleFactor": 2.6, "mobile": True,
         "screenOrientation": {"type": "landscapePrimary", "angle": 90}}


class Phone:
    """Fingers on the page: each touch point keeps its id while it is down."""

    def __init__(self, browser):
        self.browser = browser
        self.down = {}  # id -> (x, y)
        cdp = browser.driver.execute_cdp_cmd
        cdp("Emulation.setDeviceMetricsOverride", PHONE)
        cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def _send(self, kind):
        points = [{"x": x, "y": y, "id": i, "radiusX": 8, "radiusY": 8, "force": 1} for i, (x, y) in self.down.items()]
        self.browser.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def press(self, finger, x, y):
        self.down[finger] = (x, y)
        self._send("touchStart")

    def move(self, finger, x, y, steps=1):
        x0, y0 = self.down[finger]
        for i in range(1, steps + 1):
            self.down[finger] = (x0 + (x - x0) * i / steps, y0 + (y - y0) * i / steps)
            self._send("touchMove")
            time.sleep(0.05)

    def lift(self, finger):
        del self.down[finger]
        # A touch end lifts every finger; a move that leaves one out lifts only that one.
        self._send("touchMove" if self.down else "touchEnd")

    def tap(self, name, timeout=30):
        """A finger on the middle of the named button and off again; True when it was there."""
        r = self.browser.wait_for_button(name, timeout)
        if not check(r is not None, f"{name} shows on the phone"):
            return False
        x, y = centre(r)
        self.press(9, x, y)
        time.sleep(0.1)
        self.lift(9)
        time.sleep(0.2)
        return True

    def tilt(self, degrees):
        """The phone held in landscape, turned like a wheel: its top edge (on the left) rises
        as the right of the screen goes down."""
        self.browser.driver.execute_cdp_cmd("DeviceOrientation.setDeviceOrientationOverride",
                                            {"alpha": 0, "beta": degrees, "gamma": 0})


def truck(browser):
    return browser.driver.execute_script("return Module.cargoTruckState && Module.cargoTruckState();")


def heading_change(start, now):
    """Degrees the truck turned from one reading to another, right positive; 0 without a reading."""
    return (now["heading"] - start["heading"] + 540) % 360 - 180 if start and now else 0


def wait_for(condition, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    return None


def back(browser):
    """The browser's own back, one entry, as a phone's back gesture or button does."""
    history = browser.driver.execute_cdp_cmd("Page.getNavigationHistory", {})
    index = history["currentIndex"]
    if index == 0:
        return False
    browser.driver.execute_cdp_cmd("Page.navigateToHistoryEntry", {"entryId": history["entries"][index - 1]["id"]})
    time.sleep(0.6)
    return True


def shown(browser, name):
    """Whether the named object is active and has a size on the page (a panel that shrank away
    to close has none)."""
    r = browser.rect(name)
    return r is not None and r["width"] > 0 and r["height"] > 0


def into_the_level(browser, phone):
    """From the menu through the garage (a drag and a pinch on the truck) into level 1, with
    the engine running and a cargo loaded."""
    phone.tap("PlayButton")
    stand = browser.wait_for_button("PlayButtonOnTruckSelection")
    if stand:
        phone.press(1, 300, 200)
        phone.move(1, 500, 210, steps=6)  # turns the showroom
        phone.press(2, 650, 200)
        phone.move(2, 800, 200, steps=6)  # and the two fingers apart zoom in
        browser.screenshot("touch-garage.png")
        phone.lift(2)
        phone.lift(1)
    phone.tap("PlayButtonOnTruckSelection")
    phone.tap("HillModeButton")
    phone.tap("HillLevel1")
    started = False
    for _ in range(20):
        phone.tap("PlayButtonOnLoading", 60)
        if browser.wait_for_line("scene GamePlay", 3):
            started = True
            break
    if not check(started, "level 1 starts from taps"):
        return False
    phone.tap("SkipButton")
    phone.tap("StartEngineButton")
    phone.tap("CargoSelectionPanel1Cargo0")
    time.sleep(5)  # the cargo is loaded, the countdown runs
    return check(truck(browser) is not None, "the page reports the truck's state")


def two_fingers_drive(browser, phone):
    gas, wheel = browser.wait_for_button("Gas"), browser.wait_for_button("Steering")
    if not check(gas and wheel, "the accelerator and the steering wheel show"):
        return
    gx, gy = centre(gas)
    wx, wy = centre(wheel)
    reach = wheel["height"] * 0.4
    before = truck(browser)
    phone.press(1, gx, gy)  # the accelerator under one thumb
    phone.press(2, wx, wy - reach)  # the other on the top of the wheel
    time.sleep(0.2)
    phone.move(2, wx + reach * 0.7, wy - reach * 0.7, steps=4)
    phone.move(2, wx + reach, wy, steps=4)  # a quarter turn clockwise
    held = wait_for(lambda: (lambda s: s if s and s["throttle"] > 0.5 and s["steer"] > 0.2 else None)(truck(browser)), 5)
    check(held is not None, f"the accelerator is held while the wheel turns right ({truck(browser)})")
    # A third finger across the wheel does not turn it.
    phone.press(3, wx - reach, wy)
    phone.move(3, wx, wy + reach, steps=4)
    time.sleep(0.3)
    third = truck(browser)
    check(held and third and abs(third["steer"] - held["steer"]) < 0.01,
          f"a second finger on the wheel does not turn it ({held and held['steer']} then {third and third['steer']})")
    phone.lift(3)
    after = wait_for(lambda: (lambda s: s if s and s["speed"] > 3 and heading_change(before, s) > 3 else None)(truck(browser)), 20)
    browser.screenshot("touch-level-two-fingers.png")
    after = after or truck(browser)
    turned = heading_change(before, after)
    check(after and after["speed"] > 3, f"the truck drives off under the thumb ({after and after['speed']:.1f} km/h)")
    check(turned > 3, f"and turns right as it goes ({round(turned, 1)} degrees)")
    # The accelerating thumb slides off the pedal, up onto the screen above it.
    phone.move(1, gx, gy - gas["height"] * 0.3)  # still on the pedal
    time.sleep(0.3)
    sliding = truck(browser)
    check(sliding and sliding["throttle"] > 0.5 and shown(browser, "Gas"),
          "the accelerator is still held, the level still on, as the thumb starts to slide")
    phone.move(1, gx, gy - gas["height"], steps=4)
    released = wait_for(lambda: (lambda s: s if s and s["throttle"] == 0 else None)(truck(browser)), 3)
    check(released is not None, "a finger sliding off the accelerator lets go of it")
    check(released and released["steer"] > 0.2, f"while the wheel stays turned under the other ({released})")
    phone.lift(1)
    phone.lift(2)


def tilt_steers(browser, phone):
    """Tilt picked in the level's settings: the phone turned right steers right, left steers left."""
    phone.tilt(0)
    phone.tap("SettingsButton")
    phone.tap("TiltControlButton")
    time.sleep(0.5)
    check(shown(browser, "TiltControlGlow"), "tilt steering is granted where the phone gives readings")
    phone.tap("BackFromSettingsButton")
    gas = browser.wait_for_button("Gas")
    if not gas:
        return
    gx, gy = centre(gas)
    phone.press(1, gx, gy)
    for degrees, side in ((20, "right"), (-20, "left")):
        wanted = 1 if side == "right" else -1
        phone.tilt(degrees)
        # Waited for, not timed: on a loaded machine the game's frames, and so its clock, run slow.
        start = wait_for(lambda: (lambda s: s if s and s["steer"] * wanted > 0.5 else None)(truck(browser)), 10)
        check(start is not None, f"the phone tilted {side} steers {side} ({start or truck(browser)})")
        turned = start and wait_for(lambda: (lambda t: t if t * wanted > 1 else None)(heading_change(start, truck(browser))), 20)
        check(turned is not None, f"and the truck turns {side} ({turned and round(turned, 1)} degrees)")
        if side == "right":
            browser.screenshot("touch-level-tilt.png")
    phone.lift(1)
    phone.tilt(0)


def back_in_the_level(browser):
    check(back(browser), "the page has an entry to go back from")
    check(wait_for(lambda: shown(browser, "ResumeButton"), 8) is not None, "the back gesture pauses the level")
    browser.screenshot("touch-level-back-paused.png")
    check(browser.driver.execute_script("return !!window.Module && location.search.includes('ads=off');"),
          "and the page stays")
    back(browser)
    check(wait_for(lambda: not shown(browser, "ResumeButton"), 8) is not None, "a second back closes the pause again")


def back_in_the_menu(browser, phone):
    """Back closes the overlay on top of the menu, and on a page of the menu does nothing."""
    phone.tap("SettingsButton")
    check(wait_for(lambda: shown(browser, "SettingsPanel"), 5) is not None, "a tap opens the menu's settings")
    # A player who refuses the tilt sensor gets the steering wheel, with a notice.
    browser.driver.execute_script(
        "DeviceOrientationEvent.requestPermission = () => Promise.resolve('denied');")
    phone.tap("TiltControlButton")
    check(wait_for(lambda: shown(browser, "SteeringControlGlow"), 5) is not None,
          "tilt refused: the steering wheel is chosen instead")
    check(shown(browser, "SaveNoticePanel"), "and a notice says so")
    browser.screenshot("touch-menu-tilt-refused.png")
    browser.driver.execute_script("delete DeviceOrientationEvent.requestPermission;")
    back(browser)
    check(wait_for(lambda: not shown(browser, "SettingsPanel"), 5) is not None, "the back gesture closes the settings")
    back(browser)
    time.sleep(1)
    check(shown(browser, "PlayButton") and not shown(browser, "SettingsPanel"),
          "on the menu's page the back gesture does nothing")
    check(browser.driver.execute_script("return !!window.Module;"), "and never leaves the page")


def a_phone_in_the_hand(base):
    profile = tempfile.mkdtemp(prefix="cargo-touch-")
    browser = Browser(profile, 915, 412, 2.6, True)
    try:
        phone = Phone(browser)
        browser.open(base + "cargo-truck.js")  # the page's origin, to store choices before the game starts
        browser.put_records({"IsPrivacyPolicyAccepted": "Yes", "ControlType": 1})  # the steering wheel
        browser.open(base + "?ads=off")
        check(browser.wait_for_line("scene MainMenu"), "the phone page reaches the menu")
        browser.screenshot("touch-menu.png")
        back_in_the_menu(browser, phone)
        if into_the_level(browser, phone):
            two_fingers_drive(browser, phone)
            tilt_steers(browser, phone)
            back_in_the_level(browser)
        errors = browser.game_errors()
        check(not errors, "no console error with a phone in the hand" + ("" if not errors else ": " + errors[0][:200]))
    finally:
        browser.quit()
        shutil.rmtree(profile, ignore_errors=True)
