/*
 * Makes one-pixel textures and render targets, and releases a texture's memory on request.
 */
#include "platform/render/Texture.h"

#include <algorithm>

namespace engine {

void Texture::FreeCpuCopy() {
    Freed = true;
    // Swapping with an empty vector gives the memory back; clear() would empty Pixels but keep its
    // capacity.
    std::vector<std::uint8_t>().swap(Pixels);
}

std::shared_ptr<Texture> Texture::Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{r, g, b, a}, "solid");
}

std::shared_ptr<Texture> Texture::RenderTexture(int width, int height, std::string name) {
    auto texture = std::make_shared<Texture>(std::max(width, 1), std::max(height, 1),
                                             std::vector<std::uint8_t>{}, std::move(name));
    texture->RenderTarget = true;
    return texture;
}

} // namespace engine
