// The page's side of the game, run before the game starts (emscripten's pre-js): the command
// line from the page's address, a tape to replay, the saved game read from IndexedDB, sound
// unlocked by the first touch, click or key, and the game's log in the console.

Module.canvas = document.getElementById("canvas");

// "?replay=tapes/hill1.tape&seed=7&show-fps" becomes "--replay /tmp/replay.tape --seed 7
// --show-fps". Only these options pass; a server for the cross-promotion feed only on a page
// served from this machine, so a link cannot point a player's game at another feed.
(function() {
    const allowed = ["seed", "ads", "fps-cap", "show-fps", "quality", "scene", "run-in-background", "replay",
                     "quit-after", "cp-host"];
    const loopback = ["127.0.0.1", "localhost", "[::1]"].includes(location.hostname);
    const args = [];
    const query = new URLSearchParams(location.search);
    query.forEach((value, name) => {
        if (!allowed.includes(name) || (name === "cp-host" && !loopback)) {
            console.warn("page option ignored: " + name);
            return;
        }
        if (name === "replay") return; // fetched below
        args.push("--" + name);
        if (value !== "") args.push(value);
    });
    const tape = query.get("replay");
    if (tape) {
        const url = new URL(tape, location.href);
        if (url.origin !== location.origin) {
            console.error("a tape is read from this page's own server only: " + tape);
        } else {
            args.push("--replay", "/tmp/replay.tape");
            Module.preRun = (Module.preRun || []).concat(() => {
                addRunDependency("cargo-tape");
                fetch(url.href, {cache : "no-store"})
                    .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error("HTTP " + r.status))))
                    .then((bytes) => FS.writeFile("/tmp/replay.tape", new Uint8Array(bytes)))
                    .catch((e) => console.error("the tape " + tape + " could not be read: " + e))
                    .finally(() => removeRunDependency("cargo-tape"));
            });
        }
    }
    Module.arguments = args;
})();

// The saved game: database "cargo-truck", object store "prefs", one record a key. Everything is
// read before the game starts; each save is one transaction, committed at once.
(function() {
    const open = () => new Promise((resolve, reject) => {
        const request = indexedDB.open("cargo-truck", 1);
        request.onupgradeneeded = () => request.result.createObjectStore("prefs");
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
        request.onblocked = () => reject(new Error("blocked"));
    });
    const readAll = (db) => new Promise((resolve, reject) => {
        const records = {};
        const cursor = db.transaction("prefs", "readonly").objectStore("prefs").openCursor();
        cursor.onsuccess = () => {
            const at = cursor.result;
            if (!at) return resolve(records);
            records[at.key] = at.value;
            at.continue();
        };
        cursor.onerror = () => reject(cursor.error);
    });
    Module.cargoSavedGame = null;
    Module.cargoSaveFailed = false;
    Module.preRun = (Module.preRun || []).concat(() => {
        addRunDependency("cargo-saved-game");
        let db = null;
        open()
            .then((opened) => { db = opened; return readAll(db); })
            .then((records) => {
                Module.cargoSavedGame = records;
                Module.cargoSaveGame = (changes) => {
                    try {
                        const tx = db.transaction("prefs", "readwrite", {durability : "strict"});
                        const store = tx.objectStore("prefs");
                        for (const key of Object.keys(changes)) store.put(changes[key], key);
                        tx.onabort = tx.onerror = () => { Module.cargoSaveFailed = true; };
                        tx.oncomplete = () => { Module.cargoSavesCommitted = (Module.cargoSavesCommitted || 0) + 1; };
                        if (tx.commit) tx.commit();
                        return 1;
                    } catch (e) {
                        console.warn("saved game not written: " + e);
                        return 0;
                    }
                };
            })
            .catch((e) => console.warn("IndexedDB unavailable, the game is not saved: " + e))
            .finally(() => removeRunDependency("cargo-saved-game"));
    });
})();

// Browsers start sound only after the player touches the page: every touch, click or key tries
// to resume the game's audio until it runs.
(function() {
    const unlock = () => {
        const context = Module.SDL2 && Module.SDL2.audioContext;
        if (!context) return;
        if (context.state === "suspended") context.resume();
        if (context.state === "running") {
            for (const kind of ["pointerdown", "touchend", "keydown"]) window.removeEventListener(kind, unlock, true);
        }
    };
    for (const kind of ["pointerdown", "touchend", "keydown"]) window.addEventListener(kind, unlock, true);
})();

// The game's log: errors as console errors, warnings as warnings, the rest as plain lines.
Module.print = (line) => {
    if (line === "first frame presented") Module.cargoFirstFrameMs = performance.now(); // for benchmarks
    console.log(line);
};
Module.printErr = (line) => {
    if (line.startsWith("[info]")) console.log(line);
    else if (line.startsWith("[warning]")) console.warn(line);
    else console.error(line);
};

// What is saved reaches IndexedDB before the page goes: when it is hidden or left.
(function() {
    const save = () => { if (Module.calledRun && Module._cargo_save_now) Module._cargo_save_now(); };
    document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") save(); });
    window.addEventListener("pagehide", save);
})();

// Where a named object of the game is on the page, in CSS pixels (browser tests click by it).
Module.cargoScreenRect = (name) => {
    const out = _malloc(16);
    const names = allocateUTF8(name);
    const found = Module._cargo_screen_rect(names, out);
    const r = HEAPF32.subarray(out >> 2, (out >> 2) + 4);
    const box = Module.canvas.getBoundingClientRect();
    const sx = box.width / Module.canvas.width, sy = box.height / Module.canvas.height;
    const rect = found ? {x : box.left + r[0] * sx, y : box.top + r[1] * sy, width : r[2] * sx, height : r[3] * sy} : null;
    _free(out);
    _free(names);
    return rect;
};
