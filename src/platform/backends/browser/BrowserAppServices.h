#pragma once
// App services of the browser: an accepted link opens in a new tab, cut off from the game's page
// (no opener, no referrer). Store links, which a browser has no app for, open as the store's
// web page, as on the desktop.

#include "platform/app/AppServices.h"

namespace engine {

class BrowserAppServices : public AppServices {
public:
    explicit BrowserAppServices(std::string applicationIdentifier);

protected:
    bool Launch(const std::string& url) override;
};

} // namespace engine
