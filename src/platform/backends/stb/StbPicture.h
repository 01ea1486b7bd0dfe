#pragma once
// Decodes a downloaded picture, PNG or JPEG only, into an RGBA texture with stb_image.

#include "platform/picture/Texture.h"

#include <memory>
#include <string_view>

namespace engine {

// The picture, marked to be uploaded in slices; nullptr when the bytes are not a PNG or JPEG
// stb_image reads, or either side is larger than `maxSide` or the whole larger than `maxPixels`
// pixels (checked before any pixel is decoded).
std::shared_ptr<Texture> DecodePicture(std::string_view bytes, int maxSide = 2048,
                                       long maxPixels = 2048L * 1152);

} // namespace engine
