/*
 * Gates what the client fetches and decodes, using static checks that keep no state. An address
 * passes length and character tests, then goes either to the file root check or to the web link
 * check. A picture body passes its declared type first, then its leading bytes pick the format.
 */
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
    // Compares whole path components, so root /data/ads does not admit /data/ads2/x. The root
    // itself is refused too, as nothing of the target is left over.
    auto [rootEnd, targetAt] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return rootEnd == base.end() && targetAt != target.end();
}

// The media type of a Content-Type, without parameters or case: "Image/PNG; x=1" -> "image/png".
std::string MediaType(std::string_view contentType) {
    std::string_view type = contentType.substr(0, contentType.find(';'));
    // The cast matters: std::isspace is undefined for negative char values.
    while (!type.empty() && std::isspace(static_cast<unsigned char>(type.front())))
        type.remove_prefix(1);
    while (!type.empty() && std::isspace(static_cast<unsigned char>(type.back())))
        type.remove_suffix(1);
    std::string lower(type);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

PictureFormat HttpClient::PictureFormatOf(std::string_view bytes, std::string_view contentType) {
    const std::string type = MediaType(contentType);
    // An empty type passes, leaving the signature to decide; PNG bytes declared as image/jpeg
    // still give Png.
    if (!type.empty() && type != "image/png" && type != "image/jpeg" && type != "image/jpg")
        return PictureFormat::None;
    if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return PictureFormat::Png;
    if (bytes.starts_with("\xFF\xD8\xFF")) return PictureFormat::Jpeg;
    return PictureFormat::None;
}

bool HttpClient::IsFetchableUrl(std::string_view url, const std::string& fileRoot) {
    if (url.empty() || url.size() > 4096) return false;
    if (!LinkText::HasOnlyLinkCharacters(url)) return false;
    if (LinkText::StartsWithNoCase(url, "file://")) return IsInsideRoot(url.substr(7), fileRoot);
    return LinkText::IsWebLinkWithHost(url);
}

} // namespace engine
