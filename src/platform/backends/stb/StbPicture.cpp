/*
 * Turns downloaded bytes into a texture, running the cheap tests first: length, format, then the
 * size in the header, and only then the full decode. Each failed test returns nullptr.
 */
#include "platform/backends/stb/StbPicture.h"

#include "platform/net/HttpClient.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>

namespace engine {

namespace {

// With the default limits 2048 x 1152 just fits, while 2048 x 2048 has allowed sides but too many
// pixels.
bool Fits(int width, int height, int maxSide, long maxPixels) {
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
           static_cast<long>(width) * height <= maxPixels;
}

} // namespace

std::shared_ptr<Texture> DecodePicture(std::string_view bytes, int maxSide, long maxPixels) {
    // stb_image takes the length as an int, so a longer buffer is refused before the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    if (HttpClient::PictureFormatOf(bytes, {}) == PictureFormat::None) return nullptr;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) return nullptr;
    if (!Fits(width, height, maxSide, maxPixels)) return nullptr;
    // Asking for 4 gives RGBA whatever the file holds; `channels` still reports the file's own
    // count, so the copy below multiplies by 4 instead.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) return nullptr;
    if (!Fits(width, height, maxSide, maxPixels)) {
        stbi_image_free(pixels);
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    auto picture = std::make_shared<Texture>(width, height, std::move(rgba), "download");
    picture->UploadInSlices = true;
    picture->MakeSmallerLevels(); // here, on the decoding thread, not on the GPU's

    return picture;
}

} // namespace engine
