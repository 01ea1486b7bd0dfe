/*
 * Builds a feed address from the host and a path, or gives the offline feed when no host is set.
 */
#include "ads/CPServer.h"

namespace game {

std::string CPServer::FeedLink(std::string_view path) const {
    if (Host.empty()) return OfflineFeedLink;
    std::string base = Host.find("://") == std::string::npos ? "https://" + Host : Host;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + std::string(path);
}

} // namespace game
