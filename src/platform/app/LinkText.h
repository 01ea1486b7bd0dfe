#pragma once
// What a link must look like before anything opens or fetches it: the checks the link opener and
// the HTTP client share, on the text alone (no look-ups, no decoding).

#include <string_view>

namespace engine::LinkText {

// True when text begins with prefix, letters compared without case ("MARKET://" is "market://").
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// True when every character may appear in a link as written (RFC 3986, percent escapes included):
// no spaces, controls, quotes, angle brackets, backslashes or characters outside ASCII.
bool HasOnlyLinkCharacters(std::string_view url);

// True for "http://" or "https://" (any case) followed by a host; the characters are not checked.
bool IsWebLinkWithHost(std::string_view url);

} // namespace engine::LinkText
