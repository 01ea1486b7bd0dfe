#include "platform/app/AppServices.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// Characters that may appear in a link as written (RFC 3986, percent escapes included): no
// spaces, controls, quotes, angle brackets, backslashes or other characters outside ASCII.
bool IsLinkCharacter(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return false;
    return std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos;
}

// A package name as stores use it: letters, digits, '_' and '.', not empty.
bool IsPackageName(std::string_view id) {
    if (id.empty()) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    });
}

bool HasHost(std::string_view rest) {
    // rest follows "scheme://": the host runs to the first '/', '?' or '#'.
    size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

// A refused link as a log line may show it: printable, and short even when the link is not.
std::string Loggable(std::string_view url) {
    constexpr size_t MaxShown = 120;
    std::string shown;
    for (char c : url.substr(0, MaxShown))
        shown += (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) ? '?' : c;
    if (url.size() > MaxShown) shown += "... (" + std::to_string(url.size()) + " characters)";
    return shown;
}

} // namespace

AppServices::AppServices(std::string applicationIdentifier) : AppId(std::move(applicationIdentifier)) {}

bool AppServices::IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > 2048) return false;
    if (!std::all_of(url.begin(), url.end(), IsLinkCharacter)) return false;
    if (StartsWithNoCase(url, "https://")) return HasHost(url.substr(8));
    if (StartsWithNoCase(url, "http://")) return HasHost(url.substr(7));
    if (IsStoreLink(url)) {
        std::string_view id = url.substr(StoreLinkPrefix.size());
        return IsPackageName(id.substr(0, id.find('&')));
    }
    return false;
}

bool AppServices::IsStoreLink(std::string_view url) {
    return StartsWithNoCase(url, StoreLinkPrefix);
}

bool AppServices::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("not opening '" + Loggable(url) + "': only http, https and store links are opened");
        return false;
    }
    return Launch(url);
}

} // namespace engine
