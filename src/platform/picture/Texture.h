#pragma once
// An RGBA8 picture in memory: generated art, or a decoded download. Renderers upload it again
// whenever its Revision changes. A picture only drawn (a text's) may let the renderer free its
// pixels once they are on the GPU.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {})
        : Width(width), Height(height), Pixels(std::move(rgba)), Name(std::move(name)) {}

    int Width;
    int Height;
    std::vector<std::uint8_t> Pixels; // Width * Height * 4 bytes, top row first
    std::string Name;
    std::uint64_t Revision = 1;
    // A picture a camera draws into on the GPU (a minimap): it has no Pixels in memory.
    bool RenderTarget = false;
    // Set on a picture that nothing but renderers reads and that never changes again: once a
    // renderer has uploaded it, it frees Pixels and keeps the size.
    bool FreeAfterUpload = false;
    // Every pixel is white and only its alpha varies (rendered text): the GPU keeps the alpha
    // alone, a quarter of the size, and samples it as white with that alpha.
    bool WhiteWithAlpha = false;
    // A large picture that arrives while the game runs (a download): the renderer uploads it a
    // band of rows a frame and draws nothing of it until it is whole, so no frame stalls on it.
    bool UploadInSlices = false;
    // Its smaller sizes, each half the one before (rounded down, at least 1) down to 1x1, made
    // where it was decoded: the renderer uploads them instead of making mipmaps itself, which the
    // software rasteriser takes a fifth of a second over for a large picture.
    std::vector<std::vector<std::uint8_t>> SmallerLevels;
    // Fills SmallerLevels from Pixels by averaging each 2x2 block.
    void MakeSmallerLevels();

    // Whether the renderer has freed the pixels (see FreeAfterUpload).
    bool IsFreed() const { return Freed; }
    // Frees Pixels, keeping Width and Height; the uploader calls it.
    void FreeCpuCopy();

    // A one-colour texture, for placeholders and flat materials.
    static std::shared_ptr<Texture> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                          std::uint8_t a = 255);
    // A render target of this size in pixels (at least 1x1), for a camera's TargetTexture.
    static std::shared_ptr<Texture> RenderTexture(int width, int height, std::string name = {});

private:
    bool Freed = false;
};

} // namespace engine
