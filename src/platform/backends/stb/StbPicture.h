#pragma once
// Decodes a downloaded picture (PNG, JPEG, GIF, BMP ...) into an RGBA texture with stb_image.

#include "platform/render/Texture.h"

#include <memory>
#include <string_view>

namespace engine {

// The picture, or nullptr when the bytes are not an image stb_image reads or either side is
// larger than `maxSide` pixels (checked before any pixel is decoded).
std::shared_ptr<Texture> DecodePicture(std::string_view bytes, int maxSide = 4096);

} // namespace engine
