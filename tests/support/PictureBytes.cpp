/*
 * Fills an RGBA buffer with one colour and has stb encode it as PNG into a string.
 */
#include "PictureBytes.h"

#include <stb/stb_image_write.h>

#include <vector>

namespace testsupport {

std::string PngBytes(int width, int height, unsigned char red) {
    // Green, blue and alpha stay 255; for 2x1 the loop sets bytes 0 and 4 of 8.
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 255);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = red;
    std::string out;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

} // namespace testsupport
