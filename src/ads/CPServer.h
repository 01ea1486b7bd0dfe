#pragma once
// Where the cross-promotion feed comes from: the maker's server, when its host is set, else the
// offline feed bundled with the game. Provided to the world by the program.

#include <string>
#include <string_view>

namespace game {

// The live feed and the test feed, on the maker's server.
inline constexpr std::string_view CP_LIVE_FEED_PATH = "/cp/xmls/googlecpads.xml";
inline constexpr std::string_view CP_TEST_FEED_PATH = "/cp/xmls/cpadstesting.xml";
// The bundled feed's file name, in the game's cross-promotion directory.
inline constexpr std::string_view CP_OFFLINE_FEED_FILE = "offline-feed.xml";

struct CPServer {
    // "cp.example.com" (fetched over https), or a whole base such as "http://127.0.0.1:8080" for
    // development; empty: no server.
    std::string Host;
    // The bundled feed's file:// address; used for every path while no host is set.
    std::string OfflineFeedLink;

    // The address of a feed path on the server, or the offline feed without one.
    std::string FeedLink(std::string_view path) const;
};

} // namespace game
