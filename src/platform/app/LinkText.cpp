/*
 * Checks the form of a link by its text alone. The functions are independent, so a caller that
 * needs both allowed characters and a host must ask for both.
 */
#include "platform/app/LinkText.h"

#include <algorithm>
#include <cctype>

namespace engine::LinkText {
namespace {

bool IsLinkCharacter(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return false;
    return std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos;
}

bool HasHost(std::string_view rest) {
    // rest follows "scheme://": the host runs to the first '/', '?' or '#'.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

} // namespace

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The comparison below reads as many characters of text as prefix has, so a shorter text must
    // be turned away first.
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool HasOnlyLinkCharacters(std::string_view url) {
    return std::all_of(url.begin(), url.end(), IsLinkCharacter);
}

bool IsWebLinkWithHost(std::string_view url) {
    if (StartsWithNoCase(url, "https://")) return HasHost(url.substr(8));
    if (StartsWithNoCase(url, "http://")) return HasHost(url.substr(7));
    return false;
}

} // namespace engine::LinkText
