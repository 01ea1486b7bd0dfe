#include "platform/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// Printable ASCII that a link may carry as written: no spaces, controls, quotes or brackets.
bool IsLinkCharacter(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return false;
    return std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos;
}

bool HasHost(std::string_view rest) {
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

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
    if (!std::all_of(url.begin(), url.end(), IsLinkCharacter)) return false;
    if (StartsWithNoCase(url, "https://")) return HasHost(url.substr(8));
    if (StartsWithNoCase(url, "http://")) return HasHost(url.substr(7));
    if (StartsWithNoCase(url, "file://")) return IsInsideRoot(url.substr(7), fileRoot);
    return false;
}

} // namespace engine
