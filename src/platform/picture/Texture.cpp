/*
 * Builds a picture's chain of half-size levels, releases its pixel memory, and makes one-colour
 * and render-target textures. Each level is averaged from the one before it, the first from
 * Pixels, so the chain has to be made before the pixels are freed.
 */
#include "platform/picture/Texture.h"

#include <algorithm>

namespace engine {

namespace {

// The picture at half its size; each pixel the average of the 2x2 block (fewer at an odd edge).
std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& rgba, int width, int height) {
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    std::vector<std::uint8_t> half(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0, count = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        // The clamp matters when a side is 1: at width 1, dx = 1 gives min(1, 0) =
                        // 0, so the single column counts twice and count still ends at 4.
                        const int sx = std::min(2 * x + dx, width - 1), sy = std::min(2 * y + dy, height - 1);
                        sum += rgba[(static_cast<size_t>(sy) * width + sx) * 4 + c];
                        ++count;
                    }
                // Adding half of count rounds to nearest: a sum of 10 over 4 gives 12 / 4 = 3.
                half[(static_cast<size_t>(y) * w + x) * 4 + c] =
                    static_cast<std::uint8_t>((sum + count / 2) / count);
            }
    return half;
}

} // namespace

void Texture::MakeSmallerLevels() {
    SmallerLevels.clear();
    const std::vector<std::uint8_t>* above = &Pixels;
    // A 5x3 picture gets levels of 2x1 and 1x1; a 1x1 picture gets none.
    for (int w = Width, h = Height; w > 1 || h > 1; w = std::max(w / 2, 1), h = std::max(h / 2, 1)) {
        SmallerLevels.push_back(HalfSize(*above, w, h));
        above = &SmallerLevels.back();
    }
}

void Texture::FreeCpuCopy() {
    Freed = true;
    // Swapping with an empty temporary gives up the storage; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(Pixels);
    std::vector<std::vector<std::uint8_t>>().swap(SmallerLevels);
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
