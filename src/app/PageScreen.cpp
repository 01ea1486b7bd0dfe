#include "app/PageScreen.h"

#include "platform/engine/Log.h"
#include "platform/ui/UiSystem.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {
namespace {

// The canvas's size in CSS pixels, the device's pixel ratio, the safe-area insets (left, right,
// bottom, top, CSS pixels) and whether the page covers the game, into out[0..7].
EM_JS(void, cargo_page_state, (double* out), {
    const box = Module.canvas.getBoundingClientRect();
    const safe = Module.cargoSafeArea || {left : 0, right : 0, bottom : 0, top : 0};
    HEAPF64.set(
        [
            box.width, box.height, window.devicePixelRatio || 1, safe.left, safe.right, safe.bottom, safe.top,
            Module.cargoCovered ? 1 : 0
        ],
        out >> 3);
});

// The page learns the scale it draws at (browser tests and the benchmark read it).
EM_JS(void, cargo_report_scale, (double scale), { Module.cargoPixelScale = scale; });

constexpr const char* CanvasId = "#canvas";

} // namespace

void PageScreen::Read() {
    double state[8] = {};
    cargo_page_state(state);
    CssWidth = state[0];
    CssHeight = state[1];
    Resolution.SetDeviceRatio(static_cast<float>(state[2]));
    InsetLeft = state[3];
    InsetRight = state[4];
    InsetBottom = state[5];
    InsetTop = state[6];
    IsCovered = state[7] != 0;
}

void PageScreen::Fit(float frameSeconds, engine::UiSystem* ui) {
    Resolution.AddFrame(frameSeconds);
    float scale = Resolution.Scale();
    if (scale != ReportedScale) {
        ReportedScale = scale;
        cargo_report_scale(scale);
        char line[96];
        std::snprintf(line, sizeof line, "drawing %.2f pixels a CSS pixel (device ratio %.2f)", scale,
                      Resolution.DeviceRatio());
        engine::Log::Info(line);
    }
    if (!(CssWidth >= 1) || !(CssHeight >= 1)) return; // not laid out yet
    int width = std::max(1, static_cast<int>(std::lround(CssWidth * scale)));
    int height = std::max(1, static_cast<int>(std::lround(CssHeight * scale)));
    int now[2] = {0, 0};
    emscripten_get_canvas_element_size(CanvasId, &now[0], &now[1]);
    if (now[0] != width || now[1] != height) emscripten_set_canvas_element_size(CanvasId, width, height);
    if (!ui) return;
    float toPixels = static_cast<float>(width / CssWidth);
    ui->SetSafeInsets({static_cast<float>(InsetLeft) * toPixels, static_cast<float>(InsetRight) * toPixels,
                       static_cast<float>(InsetBottom) * toPixels, static_cast<float>(InsetTop) * toPixels});
}

} // namespace app
