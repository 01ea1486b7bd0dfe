#pragma once
// Inside the data reader only: the parsed JSON of one file, its issues and which of its values
// the readers have looked at. Nothing outside src/platform/data includes this header.

#include "platform/data/DataNode.h"

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

struct DataNode::Document {
    std::string Source;
    bool Exists = false;
    bool Readable = false;
    nlohmann::json Root = nlohmann::json::object();
    std::vector<std::string> Issues;
    std::unordered_set<const nlohmann::json*> Read;               // values a reader asked for
    std::unordered_map<const nlohmann::json*, std::string> Names; // objects a reader named

    static const nlohmann::json& Json(const void* value) {
        return *static_cast<const nlohmann::json*>(value);
    }
    // The most issues a file lists, and the longest path one shows: a damaged file with huge
    // or countless keys still makes a short list.
    static constexpr std::size_t MaxIssues = 100;
    static constexpr std::size_t MaxShownPath = 120;

    // Adds "SOURCE: PATH WHAT", with the path shortened and made printable.
    void Add(const std::string& path, const std::string& what);
};

} // namespace engine
