// The page's screen (emscripten's pre-js, beside page.js): the safe-area insets of a notch or
// rounded corners read from CSS for the game's layout, the ask to turn a phone held upright
// (the game pauses under it), and fullscreen with a landscape lock asked for at the first touch.
// The game sizes the canvas itself each frame (src/app/PageScreen.cpp).

(function() {
    // env(safe-area-inset-*) is only readable through a style: a hidden element padded by it.
    const readSafeArea = () => {
        const probe = document.getElementById("cargo-safe-area");
        if (!probe) return;
        const style = getComputedStyle(probe);
        const px = (value) => Math.max(0, parseFloat(value) || 0);
        Module.cargoSafeArea = {
            left : px(style.paddingLeft),
            right : px(style.paddingRight),
            bottom : px(style.paddingBottom),
            top : px(style.paddingTop)
        };
    };

    // A phone held upright shows the ask to turn it; the game waits under it (Module.cargoCovered).
    const portrait = () => window.innerHeight > window.innerWidth;
    const follow = () => {
        const upright = portrait();
        document.body.classList.toggle("cargo-portrait", upright);
        Module.cargoCovered = upright;
        readSafeArea();
    };
    const start = () => {
        follow();
        window.addEventListener("resize", follow);
        window.addEventListener("orientationchange", follow);
        if (screen.orientation) screen.orientation.addEventListener("change", follow);
    };
    if (document.body) start();
    else document.addEventListener("DOMContentLoaded", start);

    // Fullscreen for the whole page (so the canvas keeps following it); quiet where refused.
    const installed = () => ["fullscreen", "standalone"].some((mode) => matchMedia("(display-mode: " + mode + ")").matches);
    Module.cargoFullscreen = (on) => {
        if (on && !document.fullscreenElement && document.documentElement.requestFullscreen) {
            return document.documentElement.requestFullscreen({navigationUI : "hide"})
                .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock("landscape") : null)
                .catch((e) => console.log("fullscreen or landscape not granted: " + e.name));
        }
        if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
        return Promise.resolve();
    };

    // The first touch asks for fullscreen and a landscape lock, where the browser allows; an
    // installed game already has both from its manifest. A mouse never asks.
    const firstTouch = (event) => {
        if (event.pointerType !== "touch") return;
        window.removeEventListener("pointerup", firstTouch, true);
        Module.cargoAskedFullscreen = true;
        if (!installed()) Module.cargoFullscreen(true);
    };
    window.addEventListener("pointerup", firstTouch, true);
})();
