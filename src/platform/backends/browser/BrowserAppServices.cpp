#include "platform/backends/browser/BrowserAppServices.h"

extern "C" {
// Opens the link in a new tab, cut off from this page (BrowserLibrary.js); 0 when refused.
int cargo_open_tab(const char* url);
}

namespace engine {

BrowserAppServices::BrowserAppServices(std::string applicationIdentifier)
    : AppServices(std::move(applicationIdentifier)) {}

bool BrowserAppServices::Launch(const std::string& url) {
    std::string link = url;
    if (IsStoreLink(url))
        link = "https://play.google.com/store/apps/details?id=" + url.substr(StoreLinkPrefix.size());
    return cargo_open_tab(link.c_str()) == 1;
}

} // namespace engine
