#pragma once
// App services of the browser: an accepted link opens in a new tab, cut off from the game's page
// (no opener, no referrer). Store links, which a browser has no app for, open as the store's
// web page, as on the desktop. A buzz goes to navigator.vibrate where the browser has it; the
// tilt sensor is the page's device orientation, asked for as the browser wants (some ask the
// player), its answer handed to the game on the main-thread queue.

#include "platform/app/AppServices.h"
#include "platform/engine/MainThreadQueue.h"

#include <map>
#include <memory>

namespace engine {

class BrowserAppServices : public AppServices {
public:
    BrowserAppServices(std::string applicationIdentifier, std::shared_ptr<MainThreadQueue> queue);
    ~BrowserAppServices() override;

    void Vibrate(int milliseconds) override;
    void RequestTiltSensor(std::function<void(bool available)> answer) override;
    // The page's answer to request `id` (called from JavaScript).
    void TiltAnswered(int id, bool available);

protected:
    bool Launch(const std::string& url) override;

private:
    std::shared_ptr<MainThreadQueue> Queue;
    std::map<int, std::function<void(bool)>> Waiting;
    int NextId = 1;
};

} // namespace engine
