#include "platform/render/Texture.h"

namespace engine {

std::shared_ptr<Texture> Texture::Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{r, g, b, a}, "solid");
}

} // namespace engine
