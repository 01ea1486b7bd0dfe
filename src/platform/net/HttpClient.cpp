#include "platform/net/HttpClient.h"

#include "platform/app/LinkText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// "file:///a/b" inside the root, after resolving "..", symbolic links and the like. Escapes,
// queries and fragments are refused: the file reader would decode them behind this check.
bool IsInsideRoot(std::string_view path, const std::string& root) {
    if (root.empty() || path.empty() || path.front() != '/') return false;
    if (path.find_first_of("%?#") != std::string_view::npos) return false;
    std::error_code error;
    std::filesystem::path base = std::filesystem::weakly_canonical(root, error);
    if (error) return false;
    std::filesystem::path target = std::filesystem::weakly_canonical(std::filesystem::path(path), error);
    if (error) return false;
    auto [rootEnd, targetAt] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return rootEnd == base.end() && targetAt != target.end();
}

} // namespace

bool HttpClient::IsFetchableUrl(std::string_view url, const std::string& fileRoot) {
    if (url.empty() || url.size() > 4096) return false;
    if (!LinkText::HasOnlyLinkCharacters(url)) return false;
    if (LinkText::StartsWithNoCase(url, "file://")) return IsInsideRoot(url.substr(7), fileRoot);
    return LinkText::IsWebLinkWithHost(url);
}

} // namespace engine
