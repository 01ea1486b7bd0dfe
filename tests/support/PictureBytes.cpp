/*
 * Encodes a one-colour pixel buffer with stb, whose output callback collects the bytes in a
 * string, so no file is written.
 */
#include "PictureBytes.h"

#include <stb/stb_image_write.h>

#include <vector>

namespace testsupport {

namespace {

std::vector<unsigned char> Filled(int width, int height, unsigned char red) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 255);
    // The other channels stay at 255: red 200 gives 200, 255, 255, 255.
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = red;
    return rgba;
}

void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

} // namespace

std::string PngBytes(int width, int height, unsigned char red) {
    std::string out;
    stbi_write_png_to_func(Append, &out, width, height, 4, Filled(width, height, red).data(), width * 4);
    return out;
}

std::string JpegBytes(int width, int height, unsigned char red) {
    std::string out;
    stbi_write_jpg_to_func(Append, &out, width, height, 4, Filled(width, height, red).data(), 90);
    return out;
}

// The length is explicit because the zero byte near the end would cut a C string short: 47 header
// bytes and 4 after them make 51.
std::string TruncatedHdrBytes() {
    // A run-length scan line announced for a 16-pixel-wide picture, and then nothing.
    return std::string("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 16 +X 16\n\x02\x02\x00\x10", 51);
}

} // namespace testsupport
