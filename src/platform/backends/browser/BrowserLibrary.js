// The browser backends' JavaScript (an emscripten library): the page's fetch for the HTTP
// client, new tabs for links, vibration and the tilt sensor (src/app/browser/handheld.js), and
// the saved game's IndexedDB records (read by the page before
// the game starts, see src/app/browser/page.js).
mergeInto(LibraryManager.library, {
    // Starts a fetch; its end calls cargo_http_done(id, ok, status, bytes, size) with the body in
    // the module's memory. Connect time-out: until the response headers; total time-out: the
    // whole transfer; a body over maxBytes aborts the transfer and keeps nothing.
    cargo_fetch__deps : [ "malloc", "free" ],
    cargo_fetch : function(id, address, connectMs, totalMs, maxBytes) {
        const url = UTF8ToString(address);
        const control = new AbortController();
        const connectTimer = setTimeout(() => control.abort(), connectMs);
        const totalTimer = setTimeout(() => control.abort(), totalMs);
        let reported = false;
        const finish = (ok, status, bytes) => {
            if (reported) return;
            reported = true;
            clearTimeout(connectTimer);
            clearTimeout(totalTimer);
            const size = bytes ? bytes.length : 0;
            const pointer = size ? _malloc(size) : 0;
            if (size) HEAPU8.set(bytes, pointer);
            Module["_cargo_http_done"](id, ok ? 1 : 0, status, pointer, size);
            if (pointer) _free(pointer);
        };
        const read = (response) => {
            clearTimeout(connectTimer);
            const status = response.status;
            const declared = Number(response.headers.get("content-length") || "0");
            if (!response.ok || !response.body || declared > maxBytes) {
                control.abort();
                finish(false, status, null);
                return;
            }
            const reader = response.body.getReader();
            const chunks = [];
            let total = 0;
            const next = () => reader.read().then((part) => {
                if (part.done) {
                    const bytes = new Uint8Array(total);
                    let at = 0;
                    for (let i = 0; i < chunks.length; ++i) {
                        bytes.set(chunks[i], at);
                        at += chunks[i].length;
                    }
                    finish(true, status, bytes);
                    return;
                }
                total += part.value.length;
                if (total > maxBytes) {
                    control.abort();
                    finish(false, status, null);
                    return;
                }
                chunks.push(part.value);
                return next();
            });
            return next();
        };
        fetch(url, {
            signal : control.signal,
            redirect : "follow",
            credentials : "omit",
            cache : "no-store",
            referrerPolicy : "no-referrer"
        }).then(read).catch(() => finish(false, 0, null));
    },

    // 1 when the page took the link. With noopener the browser hands back no tab even when one
    // opened, so only an exception says it was refused.
    cargo_open_tab : function(address) {
        try {
            window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
            return 1;
        } catch (e) {
            return 0;
        }
    },

    // A buzz of the device (handheld.js).
    cargo_vibrate : function(milliseconds) {
        if (Module["cargoVibrate"]) Module["cargoVibrate"](milliseconds);
    },

    // Asks the page for tilt readings; it answers through cargo_tilt_answer(id, available).
    cargo_request_tilt : function(id) {
        if (Module["cargoRequestTilt"])
            Module["cargoRequestTilt"](id);
        else
            Module["_cargo_tilt_answer"](id, 0);
    },

    // The records read before start as a JSON object (malloc'd), or 0 without IndexedDB.
    cargo_saved_game : function() {
        if (!Module["cargoSavedGame"]) return 0;
        return allocateUTF8(JSON.stringify(Module["cargoSavedGame"]));
    },

    // Puts every record of the JSON object in one transaction; 0 when none could be started.
    cargo_save_game : function(json) {
        const save = Module["cargoSaveGame"];
        return save ? save(JSON.parse(UTF8ToString(json))) : 0;
    },

    // 1 once a transaction handed over before has failed (its records must go again).
    cargo_take_save_failure : function() {
        const failed = Module["cargoSaveFailed"] ? 1 : 0;
        Module["cargoSaveFailed"] = false;
        return failed;
    },
});
