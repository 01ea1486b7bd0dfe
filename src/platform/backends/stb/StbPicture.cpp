/*
 * Turns encoded image bytes into an RGBA texture, returning nullptr for whatever fails a check or
 * does not decode. The size is read from the header first, so an oversized picture is refused
 * before memory is spent on its pixels.
 */
#include "platform/backends/stb/StbPicture.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>

namespace engine {

std::shared_ptr<Texture> DecodePicture(std::string_view bytes, int maxSide) {
    // stb_image takes the length as an int.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) return nullptr;
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) return nullptr;
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) return nullptr;
    // Decoding writes the sizes again, so the limits are checked on the values used for the copy.
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        stbi_image_free(pixels);
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return std::make_shared<Texture>(width, height, std::move(rgba), "download");
}

} // namespace engine
