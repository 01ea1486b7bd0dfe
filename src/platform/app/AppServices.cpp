#include "platform/app/AppServices.h"

#include "platform/app/LinkText.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// A package name as stores use it: letters, digits, '_' and '.', not empty.
bool IsPackageName(std::string_view id) {
    if (id.empty()) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    });
}

// A refused link as a log line may show it: printable, and short even when the link is not.
std::string Loggable(std::string_view url) {
    constexpr size_t MaxShown = 120;
    std::string shown;
    for (char c : url.substr(0, MaxShown))
        shown += (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) ? '?' : c;
    // A link of 300 characters shows its first 120, then "... (300 characters)".
    if (url.size() > MaxShown) shown += "... (" + std::to_string(url.size()) + " characters)";
    return shown;
}

constexpr size_t MaxLinkLength = 2048;

// Why OpenUrl refuses a link, in the words a log reader needs.
std::string RefusalOf(std::string_view url) {
    if (url.size() > MaxLinkLength)
        return "the link is too long (" + std::to_string(url.size()) + " characters, at most " +
               std::to_string(MaxLinkLength) + ")";
    if (!url.empty() && !LinkText::HasOnlyLinkCharacters(url))
        return "a link holds only printable ASCII, without spaces or quotes";
    return "only http, https and store links are opened";
}

} // namespace

AppServices::AppServices(std::string applicationIdentifier) : AppId(std::move(applicationIdentifier)) {}

bool AppServices::IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > MaxLinkLength) return false;
    if (!LinkText::HasOnlyLinkCharacters(url)) return false;
    if (LinkText::StartsWithNoCase(url, "http://") || LinkText::StartsWithNoCase(url, "https://"))
        return LinkText::IsWebLinkWithHost(url);
    if (IsStoreLink(url)) {
        std::string_view id = url.substr(StoreLinkPrefix.size());
        return IsPackageName(id.substr(0, id.find('&')));
    }
    return false;
}

bool AppServices::IsStoreLink(std::string_view url) {
    return LinkText::StartsWithNoCase(url, StoreLinkPrefix);
}

bool AppServices::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("not opening '" + Loggable(url) + "': " + RefusalOf(url));
        return false;
    }
    return Launch(url);
}

} // namespace engine
