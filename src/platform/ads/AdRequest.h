#pragma once
// One ad request: the string extras the network reads (for example non-personalised ads), in the
// order they were added.

#include <string>
#include <utility>
#include <vector>

namespace engine {

struct AdRequest {
    std::vector<std::pair<std::string, std::string>> Extras;

    AdRequest& AddExtra(std::string key, std::string value) {
        Extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    bool operator==(const AdRequest&) const = default;
};

} // namespace engine
