// The page's side of a phone in the hand (emscripten's pre-js, beside page.js): the device's
// tilt for tilt steering, the browser's back kept inside the game, and vibration.

// Tilt: the sideways tilt of the screen as the player holds it, from the device orientation,
// whichever way the screen is turned. A reading goes to the game at once; a request for the
// sensor (the player picked tilt steering) is answered when a reading comes, or refused when
// the browser says no or no reading comes within a second.
(function() {
    let seen = false; // a reading with values has come
    const waiting = [];
    const screenAngle = () => {
        const angle = screen.orientation ? screen.orientation.angle : (window.orientation || 0);
        return ((angle % 360) + 360) % 360;
    };
    // Degrees, positive when the right edge of the screen goes down.
    const sidewaysTilt = (e) => {
        switch (screenAngle()) {
        case 90: return e.beta;
        case 270: return -e.beta;
        case 180: return -e.gamma;
        default: return e.gamma;
        }
    };
    const answer = (available) => {
        while (waiting.length) {
            const id = waiting.shift();
            if (Module._cargo_tilt_answer) Module._cargo_tilt_answer(id, available ? 1 : 0);
        }
    };
    window.addEventListener("deviceorientation", (e) => {
        if (e.beta === null || e.gamma === null) return; // a browser with no sensor says so
        const tilt = sidewaysTilt(e);
        if (!Number.isFinite(tilt)) return;
        seen = true;
        if (Module._cargo_device_tilt) Module._cargo_device_tilt(Math.max(-90, Math.min(90, tilt)));
        answer(true);
    });
    const awaitReading = () => {
        if (seen) return answer(true);
        setTimeout(() => { if (!seen) answer(false); }, 1000);
    };
    // Some browsers ask the player, and only from a touch or click: tried at once (the pick
    // was one a moment ago), and on the next touch when that was too late.
    const askPermission = () => {
        DeviceOrientationEvent.requestPermission()
            .then((state) => (state === "granted" ? awaitReading() : answer(false)))
            .catch((e) => {
                if (e && e.name === "NotAllowedError") {
                    window.addEventListener("touchend", askPermission, {once : true, capture : true});
                    window.addEventListener("click", askPermission, {once : true, capture : true});
                } else {
                    answer(false);
                }
            });
    };
    Module.cargoRequestTilt = (id) => {
        waiting.push(id);
        if (typeof DeviceOrientationEvent === "undefined") return answer(false);
        if (typeof DeviceOrientationEvent.requestPermission === "function") return askPermission();
        awaitReading();
    };
})();

// The browser's back (a button, a gesture, a key) does what a phone's back key does in the
// game, and never leaves the page: an entry of the page's own sits on top of the history and is
// put back after each back. Browsers keep an entry only after the player has touched the page,
// so it goes in at the first touch, click or key.
(function() {
    let trapped = false;
    const trap = () => {
        if (trapped) return;
        history.pushState({cargoBack : true}, "");
        trapped = true;
    };
    for (const kind of ["pointerdown", "touchend", "keydown"]) window.addEventListener(kind, trap, true);
    window.addEventListener("popstate", () => {
        if (!trapped) return;
        trapped = false;
        if (Module._cargo_back_key) Module._cargo_back_key();
        trap();
    });
})();

// A buzz of the device, where the browser can (navigator.vibrate). Browsers refuse it, with a
// console error, until the player has touched the page: a game watched untouched stays still.
Module.cargoVibrate = (milliseconds) => {
    const touched = navigator.userActivation ? navigator.userActivation.hasBeenActive : true;
    try {
        if (navigator.vibrate && touched) navigator.vibrate(milliseconds);
    } catch (e) {
        // A browser that refuses (no touch yet, a frame without the right) simply does not buzz.
    }
};

// Where the truck is going, for browser tests: {speed (km/h), heading (degrees, clockwise from
// above), throttle (0..1), steer (-1..1)}, or null without a truck.
Module.cargoTruckState = () => {
    const out = _malloc(16);
    const found = Module._cargo_truck_state(out);
    const s = HEAPF32.subarray(out >> 2, (out >> 2) + 4);
    const state = found ? {speed : s[0], heading : s[1], throttle : s[2], steer : s[3]} : null;
    _free(out);
    return state;
};
