// The page's offline side (emscripten's pre-js, beside page.js): the service worker that keeps the
// game's files for a start with no network (sw.js, written by the build), and the saved game
// marked as the player's to keep, so that the browser does not clear it to free space.

(function() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    window.addEventListener("load", () => {
        navigator.serviceWorker.register("sw.js")
            .then((registration) => { Module.cargoWorker = registration; })
            .catch((e) => console.warn("the game is not kept for offline play: " + e));
    });
    // Installed, the browser grants it without asking the player.
    const installed = ["fullscreen", "standalone"].some((mode) => matchMedia("(display-mode: " + mode + ")").matches);
    if (installed && navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
})();
