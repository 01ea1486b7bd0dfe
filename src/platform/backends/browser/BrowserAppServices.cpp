#include "platform/backends/browser/BrowserAppServices.h"

#include <emscripten.h>

extern "C" {
// Opens the link in a new tab, cut off from this page (BrowserLibrary.js); 0 when refused.
int cargo_open_tab(const char* url);
// A buzz of navigator.vibrate, where the browser has it.
void cargo_vibrate(int milliseconds);
// Asks the page for tilt readings; its answer comes to cargo_tilt_answer(id, available).
void cargo_request_tilt(int id);
}

namespace engine {
namespace {
BrowserAppServices* Current = nullptr; // the services the page's answers go to
} // namespace

BrowserAppServices::BrowserAppServices(std::string applicationIdentifier,
                                       std::shared_ptr<MainThreadQueue> queue)
    : AppServices(std::move(applicationIdentifier)), Queue(std::move(queue)) {
    Current = this;
}

BrowserAppServices::~BrowserAppServices() {
    if (Current == this) Current = nullptr;
}

bool BrowserAppServices::Launch(const std::string& url) {
    std::string link = url;
    if (IsStoreLink(url))
        link = "https://play.google.com/store/apps/details?id=" + url.substr(StoreLinkPrefix.size());
    return cargo_open_tab(link.c_str()) == 1;
}

void BrowserAppServices::Vibrate(int milliseconds) {
    if (milliseconds > 0) cargo_vibrate(milliseconds);
}

void BrowserAppServices::RequestTiltSensor(std::function<void(bool available)> answer) {
    const int id = NextId++;
    Waiting[id] = std::move(answer);
    cargo_request_tilt(id);
}

void BrowserAppServices::TiltAnswered(int id, bool available) {
    auto found = Waiting.find(id);
    if (found == Waiting.end()) return;
    std::function<void(bool)> answer = std::move(found->second);
    Waiting.erase(found);
    // The page answers between frames; the game hears it in the next one.
    Queue->Post([answer = std::move(answer), available] { answer(available); });
}

} // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void cargo_tilt_answer(int id, int available) {
    if (engine::Current) engine::Current->TiltAnswered(id, available != 0);
}
